/*
 * Reads and writes formula headers, the copies made of them and their links to tributes, with SQL
 * on the AliasPadrao connection and no state kept between calls. Header queries share one column
 * list and one row reader. Gravar and Incluir pass through one writer, which validates first and
 * takes a code for a new header; Gravar adds the audit entry. Steps that belong together run under
 * a TTransacao whose Confirmar comes last, so an exception on the way leaves before the
 * confirmation.
 */
#include "FormulasCalculo.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "FuncoesDB.h"
#include "FuncoesDatas.h"
#include "LinhasFormula.h"
#include "VetorFormulas.h"

namespace {

// Reads the row the query stands on, so Proximo must have answered true first. Columns are found
// by name, so their order in the statement does not matter. TipoCarne stays a QVariant because
// null (none chosen) must remain distinct from 0, the "Padrao" type. A null DT_VALIDADE becomes an
// invalid QDateTime, which means no expiry.
TCabecalhoFormula formcalc_Ler(const TConsulta &c)
{
    TCabecalhoFormula f;
    f.Codigo = c.Valor(QStringLiteral("CODIGO")).toInt();
    f.Modulo = c.Valor(QStringLiteral("MODULO")).toString().trimmed();
    f.Nome = c.Valor(QStringLiteral("NOME")).toString().trimmed();
    f.Tipo = c.Valor(QStringLiteral("TIPO")).toInt();
    f.Tabela = c.Valor(QStringLiteral("TABELA")).toString().trimmed();
    f.TipoCarne = c.Valor(QStringLiteral("TIPO_CARNE"));
    f.DtValidade = c.Valor(QStringLiteral("DT_VALIDADE")).toDateTime();
    return f;
}

// The tribute and its description of each row of a statement that takes
// the module and the formula code.
QList<TTributoFormula> formcalc_Tributos(TConsulta &c, const QString &modulo, int codigo)
{
    // The caller must already have prepared c with both :MODULO and :CODIGO in its text.
    c.Vincular(QStringLiteral("MODULO"), modulo);
    c.Vincular(QStringLiteral("CODIGO"), codigo);
    c.Executar();
    QList<TTributoFormula> tributos;
    // Columns are read by position: tribute first, description second. A null description,
    // possible with the LEFT JOIN of TributosDaFormula, becomes an empty text.
    while (c.Proximo())
        tributos.append({c.Valor(0).toString().trimmed(), c.Valor(1).toString().trimmed()});
    return tributos;
}

// Must hold each column formcalc_Ler asks for by name; a field added there needs its column here,
// and both Listar and Ler pick it up.
const QString formcalc_Colunas = QStringLiteral("CODIGO, MODULO, NOME, TIPO, TABELA, TIPO_CARNE, DT_VALIDADE");

} // namespace

namespace FormulasCalculo {

QList<TCabecalhoFormula> Listar(const QString &modulo, bool inativas, const QDate &dataLogin)
{
    TConsulta c(AliasPadrao);
    // An empty COMPETENCIA and establishment 0 select the rows formcalc_Escrever creates with an
    // empty COMPETENCIA; rows of other competences or establishments stay out of the list.
    c.Preparar(QStringLiteral("SELECT %1 FROM UVE_FORMULAS_DE_CALCULO\n"
                              "WHERE MODULO = :MODULO AND COMPETENCIA = '' AND ATIVO = 1 AND ID_ESTABELECIMENTO = 0%2\n"
                              "ORDER BY NOME")
                   .arg(formcalc_Colunas,
                        inativas ? QString()
                                 : QStringLiteral(" AND (DT_VALIDADE IS NULL OR DT_VALIDADE >= :DATA)")));
    c.Vincular(QStringLiteral("MODULO"), modulo);
    // :DATA is in the statement only when expired formulas are left out, so it is bound under the
    // same condition. The start of the day keeps a formula on its last day: one valid until 10
    // March 00:00 is listed for a login on 10 March and gone on the 11th.
    if (!inativas)
        c.Vincular(QStringLiteral("DATA"), dataLogin.startOfDay());
    c.Executar();
    QList<TCabecalhoFormula> formulas;
    while (c.Proximo())
        formulas.append(formcalc_Ler(c));
    return formulas;
}

// Does not filter on ATIVO, so a formula taken out by Excluir is still read. An unknown code gives
// a default header, recognisable by Codigo 0.
TCabecalhoFormula Ler(int codigo)
{
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("SELECT %1 FROM UVE_FORMULAS_DE_CALCULO WHERE CODIGO = :CODIGO").arg(formcalc_Colunas));
    c.Vincular(QStringLiteral("CODIGO"), codigo);
    c.Executar();
    return c.Proximo() ? formcalc_Ler(c) : TCabecalhoFormula();
}

// Parameter values are compared as text: code 7 matches "7" but not "07". The pattern leaves out
// the first letter so that "Formula" and "formula" both match.
bool NomeadaPorParametro(const QString &modulo, int codigo)
{
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("SELECT PARAMETRO FROM UVE_PARAMETROS\n"
                              "WHERE DESCRICAO LIKE '%ormula%' AND MODULO = :MODULO AND VALOR = :VALOR"));
    c.Vincular(QStringLiteral("MODULO"), modulo);
    c.Vincular(QStringLiteral("VALOR"), QString::number(codigo));
    c.Executar();
    return c.Proximo();
}

// Stops at the first failing check, so the clerk gets one message at a time. Modulo is not
// checked; the caller must have filled it in.
void Validar(const TCabecalhoFormula &cabecalho)
{
    const QString atencao = QStringLiteral("Atenção");
    if (cabecalho.Nome.trimmed().isEmpty())
        throw ELinhaFormula(QStringLiteral("Atenção!!!"),
                            QStringLiteral("Você deve definir o nome da fórmula, ou aperte a tecla ESC para cancelar."));
    if (cabecalho.Tipo <= 0)
        throw ELinhaFormula(atencao, QStringLiteral("Você deve definir o tipo da fórmula."));
    if (cabecalho.Tabela.trimmed().isEmpty())
        throw ELinhaFormula(atencao, QStringLiteral("Você deve definir o nome da tabela."));
    // Only a null type counts as missing: 0 passes, being the "Padrao" entry of TiposCarne. The
    // kind's TEMCARNE parameter is looked up only when the type is null.
    if (cabecalho.TipoCarne.isNull() && ParametroFormula(cabecalho.Tipo, QStringLiteral("TEMCARNE")) == QStringLiteral("S"))
        throw ELinhaFormula(atencao, QStringLiteral("Você deve definir o tipo de carnê."));
}

} // namespace FormulasCalculo

namespace {

// Validates and writes the header (a new one under the next code).
void formcalc_Escrever(TCabecalhoFormula &cabecalho, bool novo)
{
    // Runs before the generator is asked, so a refused header uses up no code.
    FormulasCalculo::Validar(cabecalho);
    TConsulta c(AliasPadrao);
    if (novo) {
        // The code goes into the caller's header, where Gravar finds it for the audit line.
        cabecalho.Codigo = int(getGeneratorValor(QStringLiteral("UVE_FORMULAS_DE_CALCULO_G01"), 1));
        c.Preparar(QStringLiteral("INSERT INTO UVE_FORMULAS_DE_CALCULO (CODIGO, MODULO, NOME, TIPO, COMPETENCIA, TABELA,\n"
                                  "TIPO_CARNE, DT_VALIDADE) VALUES (:CODIGO, :MODULO, :NOME, :TIPO, '', :TABELA,\n"
                                  ":TIPO_CARNE, :DT_VALIDADE)"));
        // These three names exist only in the INSERT, so they are bound in this branch and not
        // with the shared ones below.
        c.Vincular(QStringLiteral("MODULO"), cabecalho.Modulo);
        c.Vincular(QStringLiteral("TIPO"), cabecalho.Tipo);
        c.Vincular(QStringLiteral("TABELA"), cabecalho.Tabela);
    } else {
        // The kind and its table are fixed once the formula exists.
        c.Preparar(QStringLiteral("UPDATE UVE_FORMULAS_DE_CALCULO SET NOME = :NOME, TIPO_CARNE = :TIPO_CARNE,\n"
                                  "DT_VALIDADE = :DT_VALIDADE WHERE CODIGO = :CODIGO"));
    }
    c.Vincular(QStringLiteral("CODIGO"), cabecalho.Codigo);
    c.Vincular(QStringLiteral("NOME"), cabecalho.Nome.trimmed());
    // A missing type is bound as a null that still carries the integer type, so the column
    // receives NULL and not 0, which would mean "Padrao". The validity below is handled the same
    // way.
    c.Vincular(QStringLiteral("TIPO_CARNE"), cabecalho.TipoCarne.isNull() ? QVariant(QMetaType(QMetaType::Int))
                                                                         : QVariant(cabecalho.TipoCarne.toInt()));
    c.Vincular(QStringLiteral("DT_VALIDADE"), cabecalho.DtValidade.isValid()
                                                   ? QVariant(cabecalho.DtValidade)
                                                   : QVariant(QMetaType(QMetaType::QDateTime)));
    c.ExecutarUmaLinha();
}

} // namespace

namespace FormulasCalculo {

// The write comes before the audit text because a new header gets its code there. For an edit of
// formula 12 the text starts "Alterou a formula nº 12".
void Gravar(TCabecalhoFormula &cabecalho, bool novo, const QString &chaveAcesso)
{
    TTransacao transacao(AliasPadrao);
    formcalc_Escrever(cabecalho, novo);
    TAuditoria auditor;
    auditor.AuditarAcesso(chaveAcesso, (novo ? QStringLiteral("Incluiu") : QStringLiteral("Alterou"))
                                           + QStringLiteral(" a formula nº %1   (Construtor de Fórmulas)")
                                                 .arg(cabecalho.Codigo));
    transacao.Confirmar();
}

// The UPDATE clears the flag Listar filters on; Ler and TemLinhas ignore it and go on finding the
// formula.
void Excluir(int codigo)
{
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("UPDATE UVE_FORMULAS_DE_CALCULO SET ATIVO = 0 WHERE CODIGO = :CODIGO"));
    c.Vincular(QStringLiteral("CODIGO"), codigo);
    c.ExecutarUmaLinha();
}

// A code already present in cabecalho is overwritten with the generator's next value, so the
// header of an imported formula can be passed as it was read.
void Incluir(TCabecalhoFormula &cabecalho)
{
    TTransacao transacao(AliasPadrao);
    formcalc_Escrever(cabecalho, true);
    transacao.Confirmar();
}

// Existence is all that matters: the key is selected but not read, and one fetched row settles the
// answer.
bool TemLinhas(int codigo)
{
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("SELECT REF_FORMULA_ITEM FROM UVE_FORMULA WHERE CODIGO = :CODIGO"));
    c.Vincular(QStringLiteral("CODIGO"), codigo);
    c.Executar();
    return c.Proximo();
}

// With "Nova Formula - 1" and "Nova Formula - 3" taken, the answer is "Nova Formula - 2". The loop
// ends because nomes is finite, and the comparison is case-sensitive.
QString NomeDaCopia(const QStringList &nomes)
{
    for (int n = 1;; ++n) {
        const QString nome = QStringLiteral("Nova Formula - %1").arg(n);
        if (!nomes.contains(nome))
            return nome;
    }
}

int Copiar(int codigo, const QString &nome)
{
    TTransacao transacao(AliasPadrao);
    const int novo = int(getGeneratorValor(QStringLiteral("UVE_FORMULAS_DE_CALCULO_G01"), 1));
    TConsulta cabecalho(AliasPadrao);
    // The casts give the parameters a type, which they cannot take from a column when they stand
    // in a SELECT list. The name is held to 25 characters; the prefix of NomeDaCopia takes 15,
    // leaving ten for the number. DT_VALIDADE is not in the list, so the original's validity does
    // not pass to the copy.
    cabecalho.Preparar(QStringLiteral(
        "INSERT INTO UVE_FORMULAS_DE_CALCULO (CODIGO, MODULO, NOME, TIPO, COMPETENCIA, TABELA, TIPO_CARNE, ID_ESTABELECIMENTO)\n"
        "SELECT CAST(:NOVO AS INTEGER), MODULO, CAST(:NOME AS VARCHAR(25)), TIPO, COMPETENCIA, TABELA, TIPO_CARNE,\n"
        "ID_ESTABELECIMENTO FROM UVE_FORMULAS_DE_CALCULO WHERE CODIGO = :ORIGEM"));
    cabecalho.Vincular(QStringLiteral("NOVO"), novo);
    cabecalho.Vincular(QStringLiteral("NOME"), nome);
    cabecalho.Vincular(QStringLiteral("ORIGEM"), codigo);
    cabecalho.ExecutarUmaLinha();
    TConsulta linhas(AliasPadrao);
    // REF_FORMULA_ITEM is left out because it identifies the original's lines; the copies need
    // keys of their own. ORDEM is carried over, so the steps stay as they were.
    linhas.Preparar(QStringLiteral("INSERT INTO UVE_FORMULA (CODIGO, ORDEM, RESULTADO, EXPRESSAO)\n"
                                   "SELECT CAST(:NOVO AS INTEGER), ORDEM, RESULTADO, EXPRESSAO FROM UVE_FORMULA\n"
                                   "WHERE CODIGO = :ORIGEM"));
    linhas.Vincular(QStringLiteral("NOVO"), novo);
    linhas.Vincular(QStringLiteral("ORIGEM"), codigo);
    // Executar and not ExecutarUmaLinha, since a formula may have no lines or many.
    linhas.Executar();
    TLinhasFormula copia;
    // Reads the new lines back on the same connection, before the confirmation, so the history
    // receives them with their own keys.
    copia.Abrir(novo);
    // Here the version is written before Confirmar, unlike in TLinhasFormula::Salvar: if it
    // throws, the copy is not confirmed either.
    HistoricoLinhas()->GravaHistoricoLinhas(novo, nome, copia.Linhas());
    transacao.Confirmar();
    return novo;
}

QList<QPair<int, QString>> TiposCarne()
{
    // The server's date is bound: a date the statement fixed itself would
    // be frozen into a plan PostgreSQL keeps for a reused statement.
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("SELECT REFERENCIAL, DESCRICAO FROM KOLT_TIPO_CARNE\n"
                              "WHERE DATA_VALIDADE >= :HOJE OR DATA_VALIDADE IS NULL ORDER BY REFERENCIAL"));
    c.Vincular(QStringLiteral("HOJE"), ServerToday().startOfDay());
    c.Executar();
    // The 0 entry is put in by the code and does not come from the table, so the list has at least
    // this one choice.
    QList<QPair<int, QString>> tipos{{0, QStringLiteral("Padrao")}};
    while (c.Proximo())
        tipos.append({c.Valor(0).toInt(), c.Valor(1).toString().trimmed()});
    return tipos;
}

QList<TTributoFormula> TributosDisponiveis(const QString &modulo, int codigo)
{
    TConsulta c(AliasPadrao);
    // ST_TRIBUTO = 1 limits the offer to active tributes. The link table is matched by formula
    // code and tribute alone.
    c.Preparar(QStringLiteral("SELECT T.TRIBUTO, T.DESCRICAO FROM ZEQ_TRIBUTOS T\n"
                              "WHERE T.MODULO = :MODULO AND T.ST_TRIBUTO = 1 AND NOT EXISTS (SELECT 1 FROM ZEQ_FORMULA F\n"
                              "WHERE F.CODIGO_FORM = :CODIGO AND F.TRIBUTO = T.TRIBUTO) ORDER BY T.TRIBUTO"));
    return formcalc_Tributos(c, modulo, codigo);
}

QList<TTributoFormula> TributosDaFormula(const QString &modulo, int codigo)
{
    TConsulta c(AliasPadrao);
    // The module condition belongs in the ON clause: in the WHERE it would drop links whose
    // tribute the module does not have, and the clerk could not see them to unlink them.
    // ST_TRIBUTO is not tested, so a linked tribute stays listed after it is deactivated.
    c.Preparar(QStringLiteral("SELECT F.TRIBUTO, T.DESCRICAO FROM ZEQ_FORMULA F\n"
                              "LEFT JOIN ZEQ_TRIBUTOS T ON (T.TRIBUTO = F.TRIBUTO AND T.MODULO = :MODULO)\n"
                              "WHERE F.CODIGO_FORM = :CODIGO ORDER BY F.TRIBUTO"));
    return formcalc_Tributos(c, modulo, codigo);
}

// Expects a tribute not yet linked to the formula, such as those TributosDisponiveis answers.
void VincularTributo(int codigo, const QString &tributo)
{
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("INSERT INTO ZEQ_FORMULA (CODIGO_FORM, TRIBUTO) VALUES (:CODIGO, :TRIBUTO)"));
    c.Vincular(QStringLiteral("CODIGO"), codigo);
    c.Vincular(QStringLiteral("TRIBUTO"), tributo);
    c.Executar();
}

void DesvincularTributo(int codigo, const QString &tributo)
{
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("DELETE FROM ZEQ_FORMULA WHERE CODIGO_FORM = :CODIGO AND TRIBUTO = :TRIBUTO"));
    c.Vincular(QStringLiteral("CODIGO"), codigo);
    c.Vincular(QStringLiteral("TRIBUTO"), tributo);
    c.Executar();
}

} // namespace FormulasCalculo
