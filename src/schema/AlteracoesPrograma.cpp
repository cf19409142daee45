/*
 * Turns the program's version text into a schema version, registers the upgrade procedures, and
 * starts either the start-up upgrade or the building of a new database. Registration must come
 * first: both roads look up the running module's procedure in the registry and throw when it is
 * absent.
 */
#include "AlteracoesPrograma.h"

#include "AtualizaKOLT.h"
#include "AtualizaZEQ.h"
#include "AtualizacaoBanco.h"
#include "AtualizadorBanco.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BaseSchema.h"
#include "CatalogoBanco.h"
#include "Excecoes.h"

#include <QSqlDatabase>
#include <QStringList>

TVersaoModulo VersaoDoPrograma(const QString &texto)
{
    const QStringList partes = texto.split(QLatin1Char('.'));
    bool okVersao = false;
    bool okSubVersao = false;
    TVersaoModulo versao;
    // A missing part reads as an empty string, which toInt refuses, so "9" throws while "9.182.x"
    // gives 9 and 182.
    versao.Versao = partes.value(0).toInt(&okVersao);
    versao.SubVersao = partes.value(1).toInt(&okSubVersao);
    if (!okVersao || !okSubVersao)
        throw EErroConversao(QStringLiteral("\"%1\" não é uma versão do aplicativo.").arg(texto));
    return versao;
}

void RegistrarAlteracoesPrograma(TRegistroAlteracoes &registro)
{
    registro.Registrar(QStringLiteral("ZEQO"), &Atualiza_ZEQ);
    // At start-up a KOLT database recorded as 9.98 is refused before any step runs; the
    // new-database road does not check this minimum.
    registro.Registrar(QStringLiteral("KOLT"), &Atualiza_KOLT, VersaoMinimaPrograma);
}

void AtualizarBancoDoPrograma(const TVersaoModulo &programa)
{
    TAtualizadorBanco(programa).Executar();
}

namespace {

// A new database gets one book model, so the first debt book can be opened
// and printed without designing one: the landscape printout, whose lines
// per page and per record that printout fixes. Its printout columns come
// from the upgrade steps, hence after the road.
void alteracoes_SemearModeloLivro()
{
    // The insert names both columns, so without either one it would fail; the table is then left
    // unseeded.
    if (!ExisteCampo(AliasPadrao, QStringLiteral("KOLT_MODELO_LIVROS"), QStringLiteral("LAYOUT_FIXO"))
        || !ExisteCampo(AliasPadrao, QStringLiteral("KOLT_MODELO_LIVROS"), QStringLiteral("VALOR_ATUALIZADO")))
        return;
    TTransacao transacao(AliasPadrao);
    // Any existing row stops the seeding, so a repeated run adds no second model.
    if (ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from KOLT_MODELO_LIVROS"), {}).toInt() == 0)
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_MODELO_LIVROS\n"
                                   "  (REFERENCIAL, MODELO, LINHAS_PAG, LINHAS_REG, PAGINAS, STATUS, LAYOUT_FIXO, VALOR_ATUALIZADO)\n"
                                   "values (1, 1, 50, 1, 200, 'A', 1, 'S')"),
                    {});
    transacao.Confirmar();
}

} // namespace

void ConstruirBancoNovoDoPrograma(const TVersaoModulo &programa, const TRegistroAlteracoes &registro)
{
    TAtualizadorBanco(programa, registro).ConstruirBancoNovo();
    alteracoes_SemearModeloLivro();
}

void PrepararBancoNovo(const TVersaoModulo &programa, const TRegistroAlteracoes &registro)
{
    // Passing false keeps Qt from opening the connection here; the caller must have opened it.
    TBaseSchema::Criar(QSqlDatabase::database(AliasPadrao, false));
    ConstruirBancoNovoDoPrograma(programa, registro);
}
