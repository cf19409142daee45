#include "AlteracoesPrograma.h"

#include "AtualizaKOLT.h"
#include "AtualizaZEQ.h"
#include "AtualizacaoBanco.h"
#include "AtualizadorBanco.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BaseSchema.h"
#include "Excecoes.h"

#include <QSqlDatabase>
#include <QStringList>

TVersaoModulo VersaoDoPrograma(const QString &texto)
{
    const QStringList partes = texto.split(QLatin1Char('.'));
    bool okVersao = false;
    bool okSubVersao = false;
    TVersaoModulo versao;
    versao.Versao = partes.value(0).toInt(&okVersao);
    versao.SubVersao = partes.value(1).toInt(&okSubVersao);
    if (!okVersao || !okSubVersao)
        throw EErroConversao(QStringLiteral("\"%1\" não é uma versão do aplicativo.").arg(texto));
    return versao;
}

void RegistrarAlteracoesPrograma(TRegistroAlteracoes &registro)
{
    registro.Registrar(QStringLiteral("ZEQO"), &Atualiza_ZEQ);
    registro.Registrar(QStringLiteral("KOLT"), &Atualiza_KOLT, VersaoMinimaPrograma);
}

void AtualizarBancoDoPrograma(const TVersaoModulo &programa)
{
    TAtualizadorBanco(programa).Executar();
}

void PrepararBancoNovo(const TVersaoModulo &programa, const TRegistroAlteracoes &registro)
{
    TBaseSchema::Criar(QSqlDatabase::database(AliasPadrao, false));
    TAtualizadorBanco(programa, registro).ConstruirBancoNovo();
}
