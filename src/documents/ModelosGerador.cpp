/*
 * Stores the document templates of a module in UVE_DOCUMENTOS and prepares what a generation run
 * needs: the tables on offer, the select for the chosen one and the parameters in the parser.
 * TabelasDocumento yields the entries that SelecaoImpressao turns into a statement with its bound
 * values. Parameters are kept as a blob: CarregarParametros unpacks it into a dataset,
 * BlobDosParametros packs the dataset again and AvaliarParametros feeds its rows to the parser.
 * The writing methods of TModelosGerador each open a transaction and confirm it as their last
 * database step.
 */
#include "ModelosGerador.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "ConjuntoDados.h"
#include "Dialeto.h"
#include "Fabricas.h"
#include "FuncoesDB.h"
#include "ListaChaves.h"
#include "MathParser.h"
#include "PacoteDados.h"
#include "Valor.h"

#include <QMetaType>

#include <algorithm>

const QString MensagemModuloSemDocumentos = QStringLiteral("Este módulo não pode criar documentos.");
const QString MensagemErroCarregarParametros = QStringLiteral("Erro ao Carregar Parâmetros");

namespace {

// These names are both the fields of the parameter dataset and the keys by which the rows of its
// packet are read, so the two uses must change together.
const QString mod_NomePar = QStringLiteral("NOME_PAR");
const QString mod_DescricaoPar = QStringLiteral("DESCRICAO_PAR");
const QString mod_ValorPar = QStringLiteral("VALOR_PAR");

// The packet's rows in name order.
QList<QHash<QString, QString>> mod_LinhasPorNome(const TConjuntoDados &parametros)
{
    // Names compare as text, character by character, so "P10" comes before "P2". The stable sort
    // leaves rows of equal name in their dataset order. AvaliarParametros depends on this order as
    // well as the stored blob.
    QList<QHash<QString, QString>> linhas = PacoteDoConjunto(parametros).Linhas;
    std::stable_sort(linhas.begin(), linhas.end(), [](const auto &a, const auto &b) {
        return a.value(mod_NomePar) < b.value(mod_NomePar);
    });
    return linhas;
}

} // namespace

// ---- The module's register tables

QStringList TTabelasDocumentoKolt::TabelasDoModulo(const QString &) const
{
    // An empty list makes TabelasDocumento return before it prepares a query.
    return {};
}

QString TTabelasDocumentoKolt::TabelaSemDicionario(const QString &) const
{
    return QString();
}

QList<TTabelaDocumento> TabelasDocumento(const QString &conexao, const QString &modulo)
{
    const QStringList nomes = TFabrica<ITabelasDocumento>::Criar()->TabelasDoModulo(modulo);
    QList<TTabelaDocumento> tabelas;
    if (nomes.isEmpty())
        return tabelas;
    // The names are put in upper case because the condition compares them with upper(TABELA).
    QStringList procuradas;
    for (const QString &nome : nomes)
        procuradas.append(nome.trimmed().toUpper());
    TConsulta consulta(conexao);
    // The result follows DESCRICAO, not the order of the module's list, and a name with no row in
    // UVE_DESCRICAO_TABELAS does not appear. The condition and the binding below must be given the
    // same count, or placeholders and values would not match.
    consulta.Preparar(QStringLiteral("select TABELA, DESCRICAO, CODIGO, COMPETENCIA from UVE_DESCRICAO_TABELAS "
                                     "where %1 order by DESCRICAO")
                          .arg(CondicaoFatia(QStringLiteral("upper(TABELA)"), int(procuradas.size()))));
    VincularFatia(consulta, procuradas, int(procuradas.size()));
    consulta.Executar();
    // COMPETENCIA is trimmed and put in upper case here because SelecaoImpressao compares it with
    // exactly "A" and "M".
    while (consulta.Proximo())
        tabelas.append({consulta.Valor(0).toString().trimmed(), consulta.Valor(1).toString(),
                        consulta.Valor(2).toInt(), consulta.Valor(3).toString().trimmed().toUpper()});
    return tabelas;
}

// Builds the statement and its bound values together, so the caller must bind Parametros before
// running Sql. The separate test for an empty name is needed because all_of is true for an empty
// range.
TSelecaoImpressao SelecaoImpressao(const TTabelaDocumento &tabela, const QString &competencia, const QString &filtro)
{
    // The table comes from the module's list, never from outside; its name
    // is checked all the same before it enters the statement.
    if (tabela.Tabela.isEmpty() ||
        !std::all_of(tabela.Tabela.cbegin(), tabela.Tabela.cend(),
                     [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }))
        throw EKoltErro(QStringLiteral("Tabela inválida para documentos: \"%1\"").arg(tabela.Tabela));
    TSelecaoImpressao selecao;
    // This condition is true for every row, so "where" has something to stand on and each further
    // condition can simply start with "and".
    QString condicao = QStringLiteral("(0=0)");
    // Other values of Competencia leave the rows unrestricted and the parameter list empty, so the
    // competencia argument is ignored for such tables.
    if (tabela.Competencia == QLatin1String("A") || tabela.Competencia == QLatin1String("M")) {
        condicao += QStringLiteral(" and (A.COMPETENCIA = :COMPETENCIA)");
        selecao.Parametros.insert(QStringLiteral("COMPETENCIA"), competencia);
    }
    // The parentheses hold the filter together: without them, a filter "X=1 or Y=2" would let rows
    // through that fail the competence condition. A filter of blanks counts as none.
    if (!filtro.trimmed().isEmpty())
        condicao += QStringLiteral(" and (") + filtro + QLatin1Char(')');
    // For a table FOLHA marked "M" and no filter, the where clause is "(0=0) and (A.COMPETENCIA =
    // :COMPETENCIA)". Both texts go in through one arg call, so a "%1" inside the filter is not
    // taken for a placeholder.
    selecao.Sql = QStringLiteral("select * from %1 A\nwhere %2").arg(tabela.Tabela, condicao);
    return selecao;
}

// ---- The parameter column

bool GarantirColunaParametros(const QString &conexao)
{
    // A database error of type EKoltErro becomes a false result, so callers must test the return
    // value. The column type is asked of the connection's dialect, since the name of a binary blob
    // type differs between databases.
    try {
        return CreateTableField(conexao, QStringLiteral("UVE_DOCUMENTOS"), QStringLiteral("PARAMETROS"),
                                TDialeto::DaConexao(conexao).TipoBlobBinario());
    } catch (const EKoltErro &) {
        return false;
    }
}

// ---- Parameters

void DefinirCamposParametros(TConjuntoDados &parametros)
{
    // Closing and clearing first lets the function run again on the same dataset without adding
    // the fields twice.
    parametros.Fechar();
    parametros.RemoverCampos();
    parametros.AdicionarCampo(NovoCampo(mod_NomePar, QMetaType::QString, QStringLiteral("Nome Parâmetro"), true, 15));
    parametros.AdicionarCampo(
        NovoCampo(mod_DescricaoPar, QMetaType::QString, QStringLiteral("Descrição do Parâmetro"), true, 80));
    parametros.AdicionarCampo(NovoCampo(mod_ValorPar, QMetaType::QString, QStringLiteral("Valor Parâmetro"), true, 80));
    parametros.DefinirCamposChave(mod_NomePar);
}

void CarregarParametros(const QByteArray &blob, TConjuntoDados &parametros)
{
    // Fields already defined are kept. CriarDados then gives the dataset fresh data, so a blank
    // blob leaves it ready with no rows instead of raising an error.
    if (parametros.Campos().isEmpty())
        DefinirCamposParametros(parametros);
    parametros.CriarDados();
    if (blob.trimmed().isEmpty())
        return;
    try {
        const TPacoteDados pacote = TPacoteDados::Ler(QString::fromUtf8(blob));
        CarregarPacote(pacote, parametros);
    } catch (const EKoltErro &erro) {
        // The failure may come after some rows were loaded; creating the data again drops them, so
        // the caller catches the error with an empty dataset and not half a list.
        parametros.CriarDados();
        throw EParametrosDocumento(MensagemErroCarregarParametros + QStringLiteral("\n") + erro.Mensagem());
    }
}

QByteArray BlobDosParametros(const TConjuntoDados &parametros)
{
    // The packet supplies everything but the row order; its rows are replaced by the sorted ones.
    // UTF-8 here must match the fromUtf8 in CarregarParametros, or accented values would not
    // survive a save and reload.
    TPacoteDados pacote = PacoteDoConjunto(parametros);
    pacote.Linhas = mod_LinhasPorNome(parametros);
    return pacote.Escrever().toUtf8();
}

QString MensagemErroParametro(const QString &nome, const QString &valor)
{
    return QStringLiteral("Erro ao criar parâmetro \"%1\"\rValor do parâmetro: %2").arg(nome, valor);
}

void AvaliarParametro(TMathParser &parser, const QString &nome, const QString &valor)
{
    // Exec runs before SetVar, so an expression that fails leaves the variable as it was. Every
    // std::exception is turned into one error type, which is the one AvaliarParametros catches.
    try {
        parser.SetVar(nome.trimmed(), parser.Exec(valor));
    } catch (const std::exception &) {
        throw EParametrosDocumento(MensagemErroParametro(nome.trimmed(), valor));
    }
}

QStringList AvaliarParametros(TMathParser &parser, const TConjuntoDados &parametros)
{
    QStringList erros;
    // Name order decides what an expression can use: with A = "10" and B = "A*2", A is already set
    // when B is evaluated. The other way round, A could not count on B.
    for (const QHash<QString, QString> &linha : mod_LinhasPorNome(parametros)) {
        const QString nome = linha.value(mod_NomePar).trimmed();
        const QString valor = linha.value(mod_ValorPar);
        try {
            AvaliarParametro(parser, nome, valor);
        } catch (const EParametrosDocumento &erro) {
            // A failing parameter is noted and the loop goes on, so one call reports all the bad
            // ones. An empty list means that each was set.
            erros.append(erro.Mensagem());
        }
    }
    return erros;
}

// ---- Templates

QString DescricaoDaCopia(const QString &descricao)
{
    // The prefix takes 9 characters, so a description close to TamanhoDescricao loses its end.
    return (QStringLiteral("Cópia de ") + descricao).left(TModelosGerador::TamanhoDescricao);
}

TModelosGerador::TModelosGerador(const QString &conexao, const QString &modulo)
    : FConexao(conexao), FModulo(modulo)
{
}

TModeloGerador TModelosGerador::Ler(int codigo) const
{
    TConsulta consulta(FConexao);
    consulta.Preparar(QStringLiteral("select CODIGO, MODULO, DESCRICAO, APLICACAO, RELATORIO, TABELA, TIPO, "
                                     "COMPETENCIA, PARAMETROS from UVE_DOCUMENTOS where CODIGO = :CODIGO"));
    consulta.Vincular(QStringLiteral("CODIGO"), codigo);
    consulta.Executar();
    // A missing code is an error, not an empty template; Copiar relies on this to stop before it
    // writes anything.
    if (!consulta.Proximo())
        throw EKoltErro(QStringLiteral("Documento %1 não encontrado.").arg(codigo));
    TModeloGerador modelo;
    // Values are read by position, so the numbers must follow the column order of the select
    // above.
    modelo.Codigo = consulta.Valor(0).toInt();
    modelo.Modulo = consulta.Valor(1).toString().trimmed();
    modelo.Descricao = consulta.Valor(2).toString();
    modelo.Aplicacao = consulta.Valor(3).toString();
    modelo.Relatorio = consulta.Valor(4).toByteArray();
    modelo.Tabela = consulta.Valor(5).toString().trimmed();
    modelo.Tipo = consulta.Valor(6).toString().trimmed();
    modelo.Competencia = consulta.Valor(7).toString().trimmed();
    modelo.Parametros = consulta.Valor(8).toByteArray();
    return modelo;
}

int TModelosGerador::Gravar(TModeloGerador &modelo, bool porCompetencia, const QString &competencia)
{
    TTransacao transacao(FConexao);
    // Kept before Codigo receives its number, because the choice of statement and of execution
    // below still needs to know that it was 0.
    const bool novo = modelo.Codigo == 0;
    if (novo)
        modelo.Codigo = ProximoNumeroTravado(FConexao, QStringLiteral("UVE_DOCUMENTOS"), QStringLiteral("CODIGO"),
                                             false, QString());
    // The module comes from this object, whatever the caller put in modelo, and the caller's
    // structure is changed too. Competencia is likewise overwritten, and emptied when
    // porCompetencia is false.
    modelo.Modulo = FModulo;
    modelo.Competencia = porCompetencia ? competencia : QString();
    TConsulta consulta(FConexao);
    consulta.Preparar(novo ? QStringLiteral("insert into UVE_DOCUMENTOS (CODIGO, MODULO, DESCRICAO, APLICACAO, "
                                            "RELATORIO, TABELA, TIPO, COMPETENCIA, PARAMETROS) values (:CODIGO, "
                                            ":MODULO, :DESCRICAO, :APLICACAO, :RELATORIO, :TABELA, :TIPO, "
                                            ":COMPETENCIA, :PARAMETROS)")
                           : QStringLiteral("update UVE_DOCUMENTOS set MODULO = :MODULO, DESCRICAO = :DESCRICAO, "
                                            "APLICACAO = :APLICACAO, RELATORIO = :RELATORIO, TABELA = :TABELA, "
                                            "TIPO = :TIPO, COMPETENCIA = :COMPETENCIA, PARAMETROS = :PARAMETROS "
                                            "where CODIGO = :CODIGO"));
    consulta.Vincular(QStringLiteral("CODIGO"), modelo.Codigo);
    consulta.Vincular(QStringLiteral("MODULO"), modelo.Modulo);
    consulta.Vincular(QStringLiteral("DESCRICAO"), modelo.Descricao.left(TamanhoDescricao));
    consulta.Vincular(QStringLiteral("APLICACAO"), modelo.Aplicacao);
    // A null byte array is stored as a database null, while one that is empty but not null is
    // bound as an empty value. PARAMETROS follows the same rule.
    consulta.Vincular(QStringLiteral("RELATORIO"), modelo.Relatorio.isNull() ? QVariant() : QVariant(modelo.Relatorio));
    consulta.Vincular(QStringLiteral("TABELA"), modelo.Tabela);
    consulta.Vincular(QStringLiteral("TIPO"), modelo.Tipo);
    consulta.Vincular(QStringLiteral("COMPETENCIA"), modelo.Competencia);
    consulta.Vincular(QStringLiteral("PARAMETROS"),
                      modelo.Parametros.isNull() ? QVariant() : QVariant(modelo.Parametros));
    if (novo)
        consulta.Executar();
    else
        consulta.ExecutarUmaLinha();
    // An exception in the steps above leaves the method before this line, so the transaction is
    // not confirmed.
    transacao.Confirmar();
    return modelo.Codigo;
}

int TModelosGerador::Copiar(int codigo)
{
    const TModeloGerador original = Ler(codigo);
    // Codigo is not carried over: with the original's code, Gravar would update that row instead
    // of inserting a new one. The copy takes this object's module and, through the false below, no
    // competence.
    TModeloGerador copia;
    copia.Descricao = DescricaoDaCopia(original.Descricao);
    copia.Aplicacao = original.Aplicacao;
    copia.Relatorio = original.Relatorio;
    copia.Tipo = original.Tipo;
    copia.Tabela = original.Tabela;
    return Gravar(copia, false, QString());
}

void TModelosGerador::Excluir(int codigo)
{
    TTransacao transacao(FConexao);
    TConsulta consulta(FConexao);
    consulta.Preparar(QStringLiteral("delete from UVE_DOCUMENTOS where CODIGO = :CODIGO"));
    consulta.Vincular(QStringLiteral("CODIGO"), codigo);
    consulta.ExecutarUmaLinha();
    transacao.Confirmar();
}

void TModelosGerador::GravarParametros(int codigo, const QByteArray &blob, bool porCompetencia,
                                       const QString &competencia)
{
    TTransacao transacao(FConexao);
    TConsulta consulta(FConexao);
    // Touches three columns, so saving parameters cannot overwrite the template text or its
    // description. It does move the row to this object's module and resets COMPETENCIA when
    // porCompetencia is false.
    consulta.Preparar(QStringLiteral("update UVE_DOCUMENTOS set PARAMETROS = :PARAMETROS, MODULO = :MODULO, "
                                     "COMPETENCIA = :COMPETENCIA where CODIGO = :CODIGO"));
    consulta.Vincular(QStringLiteral("PARAMETROS"), blob);
    consulta.Vincular(QStringLiteral("MODULO"), FModulo);
    consulta.Vincular(QStringLiteral("COMPETENCIA"), porCompetencia ? competencia : QString());
    consulta.Vincular(QStringLiteral("CODIGO"), codigo);
    consulta.ExecutarUmaLinha();
    transacao.Confirmar();
}
