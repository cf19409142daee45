/*
 * Moves report designs between the rows of UVE_RELATORIOS_ESPECIFICOS and files on disk. The
 * copies and the imports all end in troca_Inserir, which draws a number and writes the row in one
 * transaction, while the exports pass a row's RELATORIO bytes on unchanged. One set of functions
 * takes row numbers or file lists, the other works on the current row of an open query and reopens
 * it after an insert so that the new row shows. The two sets also name imported files differently.
 */
#include "TrocaLayouts.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "FuncoesArquivos.h"
#include "FuncoesDB.h"
#include "Info.h"
#include "RelatoriosEspecificos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString troca_Tabela = QStringLiteral("UVE_RELATORIOS_ESPECIFICOS");
constexpr int troca_TamanhoDescricao = 40;

// Inserts a layout of the running module under the next free number.
void troca_Inserir(const QString &descricao, int tipo, const QString &aplicacao, const QVariant &relatorio)
{
    // The number is drawn and used inside one transaction, so a failed insert leaves nothing
    // behind. ImportarLayouts has a transaction of its own open around this one and relies on the
    // two acting as a single unit.
    TTransacao transacao(AliasPadrao);
    const int referencial =
        ProximoNumeroTravado(AliasPadrao, troca_Tabela, QStringLiteral("REFERENCIAL"), false, QString());
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("insert into UVE_RELATORIOS_ESPECIFICOS "
                                     "(REFERENCIAL, DESCRICAO, MODULO, TIPO, APLICACAO, RELATORIO) "
                                     "values (:REFERENCIAL, :DESCRICAO, :MODULO, :TIPO, :APLICACAO, :RELATORIO)"));
    consulta.Vincular(QStringLiteral("REFERENCIAL"), referencial);
    // "Cópia de " takes 9 characters: CopiarLayouts adds at most 30 and stays at 39, but Copiar
    // passes the whole description, so a 40-character one arrives as 49 and loses its last 9 here.
    consulta.Vincular(QStringLiteral("DESCRICAO"), descricao.left(troca_TamanhoDescricao));
    consulta.Vincular(QStringLiteral("MODULO"), Info.Modulo);
    consulta.Vincular(QStringLiteral("TIPO"), tipo);
    consulta.Vincular(QStringLiteral("APLICACAO"), TextoOuNulo(aplicacao));
    // A missing design is bound as a null of the byte array type, so the column receives null and
    // not an empty design.
    consulta.Vincular(QStringLiteral("RELATORIO"),
                      ValorNulo(relatorio) ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(relatorio.toByteArray()));
    consulta.Executar();
    transacao.Confirmar();
}

QByteArray troca_LerArquivo(const QString &arquivo)
{
    return LerArquivoExterno(arquivo, TamanhoMaximoLayout, QStringLiteral("arquivos de layout"));
}

void troca_GravarArquivo(const QString &arquivo, const QByteArray &bytes)
{
    GravarArquivoInteiro(arquivo, bytes);
}

// base followed by "_" and the number of the module's layouts whose
// description begins with it, when there are any.
QString troca_NomeComContagem(const QString &base, const QString &operadorLike)
{
    const TDialeto dialeto = TDialeto::DaConexao(AliasPadrao);
    TConsulta consulta(AliasPadrao);
    // No spaces are written around %2, so the operator has to bring its own, as " like " does in
    // NomeImportacao.
    consulta.Preparar(QStringLiteral("select count(*) from UVE_RELATORIOS_ESPECIFICOS where MODULO = %1 "
                                     "and DESCRICAO%2%3 escape '\\'")
                          .arg(dialeto.TextoVinculado(QStringLiteral(":MODULO"), 20), operadorLike,
                               dialeto.TextoVinculado(QStringLiteral(":PADRAO"), 1000)));
    consulta.Vincular(QStringLiteral("MODULO"), Info.Modulo);
    // The base is escaped before the wildcard is added, so a "%" or "_" in a file name counts as
    // an ordinary character.
    consulta.Vincular(QStringLiteral("PADRAO"), EscaparLike(base) + QLatin1Char('%'));
    const int quantidade = consulta.ValorUnico().toInt();
    // With two layouts starting with "Boleto" the name becomes "Boleto_2"; "Boleto Novo" counts as
    // one of them, because the match is by prefix.
    const QString nome = quantidade > 0 ? QStringLiteral("%1_%2").arg(base).arg(quantidade) : base;
    return nome.left(troca_TamanhoDescricao);
}

} // namespace

void CopiarLayouts(const QList<int> &ids, int tipo)
{
    for (int id : ids) {
        const TRelatorioEspecifico origem = LerRelatorioEspecifico(id);
        troca_Inserir(QStringLiteral("Cópia de ") + origem.Descricao.left(30), tipo, origem.Aplicacao,
                      origem.Relatorio);
    }
}

void ExportarLayout(int id, const QString &arquivo)
{
    troca_GravarArquivo(arquivo, LerRelatorioEspecifico(id).Relatorio);
}

QString NomeArquivoLayout(const QString &descricao)
{
    return NomeArquivoSeguro(descricao) + QStringLiteral(".rel");
}

QStringList ExportarLayouts(const QList<int> &ids, const QString &pasta)
{
    QStringList arquivos;
    for (int id : ids) {
        const TRelatorioEspecifico layout = LerRelatorioEspecifico(id);
        const QString arquivo = QDir(pasta).filePath(NomeArquivoLayout(layout.Descricao));
        troca_GravarArquivo(arquivo, layout.Relatorio);
        arquivos.append(arquivo);
    }
    return arquivos;
}

QString NomeImportacaoQuadro(const QString &arquivo)
{
    // completeBaseName drops the last extension alone: "guia.a.rel" gives "guia.a", where
    // NomeImportacao gives "guia".
    return troca_NomeComContagem(QFileInfo(arquivo).completeBaseName(), TDialeto::DaConexao(AliasPadrao).Like());
}

void ImportarLayouts(const QStringList &arquivos, int tipo)
{
    // The name of each file is counted inside this transaction, so it sees the rows inserted
    // before it: with no such layout yet, two files called Boleto.rel from different folders
    // become "Boleto" and "Boleto_1".
    TTransacao transacao(AliasPadrao);
    for (const QString &arquivo : arquivos)
        troca_Inserir(NomeImportacaoQuadro(arquivo), tipo, QString(), troca_LerArquivo(arquivo));
    transacao.Confirmar();
}

void Exportar(TConjuntoDados &AQu_Rel, const QString &Aarquivo)
{
    troca_GravarArquivo(Aarquivo, AQu_Rel.Valor(QStringLiteral("RELATORIO")).toByteArray());
}

QString NomeImportacao(const QString &arquivo)
{
    return troca_NomeComContagem(QFileInfo(arquivo).baseName(), QStringLiteral(" like "));
}

void Importar(TConjuntoDados &AQu_Rel, const QString &Aarquivo, int ATipo)
{
    troca_Inserir(NomeImportacao(Aarquivo), ATipo, QString(), troca_LerArquivo(Aarquivo));
    AQu_Rel.Fechar();
    AQu_Rel.Abrir();
}

void Copiar(TConjuntoDados &AQu_Rel, int ATipo)
{
    // Without a row there are no current values to read below.
    if (AQu_Rel.Quantidade() == 0)
        return;
    troca_Inserir(QStringLiteral("Cópia de ") + AQu_Rel.Valor(QStringLiteral("DESCRICAO")).toString(), ATipo,
                  TextoDoCampo(AQu_Rel.Valor(QStringLiteral("APLICACAO"))), AQu_Rel.Valor(QStringLiteral("RELATORIO")));
    AQu_Rel.Fechar();
    AQu_Rel.Abrir();
}
