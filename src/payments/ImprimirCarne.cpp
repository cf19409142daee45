/*
 * Holds the queries, status rules and heading texts behind the printing of a carnê. The module
 * code is first mapped to the one its tables are registered under. The table or dictionary lookup
 * for that code then supplies the names placed in the SQL, while searched values are bound. Single
 * rows come back as trimmed texts for messages and headings, and whole results as open data sets
 * owned by the caller. RegistrarImpressaoCarne is the one function that changes a carnê, moving
 * its status from calculated to printed, so it belongs after the print.
 */
#include "ImprimirCarne.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "Info.h"
#include "Parametros.h"
#include "TabelasCarne.h"
#include "TabelasModulo.h"

#include <QStringList>
#include <QVariant>

namespace {

// RegistrarImpressaoCarne moves a carnê from the first of these values to the second, and
// SituacaoImpressaoCarne tells a first copy from a second by the first value alone.
constexpr int imprimircarne_Calculado = 1;
constexpr int imprimircarne_Impresso = 2;

// Two module codes share one set of tables, so lookups by module go through this mapping. Other
// codes pass unchanged, and mapping a code twice gives the same result. The comparison is exact,
// including case and blanks.
QString imprimircarne_Modulo(const QString &modulo)
{
    return modulo == QStringLiteral("KRAZ") ? QStringLiteral("IPTU") : modulo;
}

// The first row's columns of a statement with one bound value; empty
// texts when it finds nothing.
QStringList imprimircarne_Linha(const QString &sql, const QString &nome, const QVariant &valor, int colunas)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    consulta.Vincular(nome, valor);
    consulta.Executar();
    QStringList textos;
    // Proximo is called once, so further rows are ignored. The list has colunas entries whether or
    // not a row was found, which lets callers index it without checking. The price is that a
    // missing row and a row of blank columns look the same.
    const bool achou = consulta.Proximo();
    for (int c = 0; c < colunas; ++c)
        textos.append(achou ? consulta.Valor(c).toString().trimmed() : QString());
    return textos;
}

// Takes the id as text because it comes from a row already read as texts. A blank or non-numeric
// id returns an empty name without running a query, and an id with no person row also gives an
// empty name.
QString imprimircarne_NomePessoa(const QString &idPessoa)
{
    bool ok = false;
    const int id = idPessoa.trimmed().toInt(&ok);
    if (!ok)
        return QString();
    return imprimircarne_Linha(QStringLiteral("select NOME_RAZAO from ROJ_PESSOA where ID_PESSOA = :ID"),
                               QStringLiteral("ID"), id, 1)
        .first();
}

// The parts that are not blank, separated by blanks.
QString imprimircarne_Juntar(const QStringList &partes)
{
    // Keeps a heading free of double blanks when a column has no value: "Rua A", "" and " 10 "
    // become "Rua A 10". If all parts are blank the result is empty.
    QStringList cheias;
    for (const QString &parte : partes)
        if (!parte.trimmed().isEmpty())
            cheias.append(parte.trimmed());
    return cheias.join(QLatin1Char(' '));
}

// The name of the person of the module's register row.
QString imprimircarne_NomeDoCadastro(const QString &modulo, const QString &identificacao)
{
    // Table and column names cannot be bound as parameters, so they come from the dictionary
    // through NomeSQL, and only the identification is bound. The code must already be mapped, as
    // this function looks it up as given. The left join still returns the register row when its
    // person is missing, which leaves the name empty.
    const TDicInfo dic = DicCamposLink(modulo);
    if (dic.Tabela_Principal.isEmpty())
        throw EKoltErro(QStringLiteral("O módulo %1 não possui cadastro principal.").arg(modulo));
    return imprimircarne_Linha(QStringLiteral("select P.NOME_RAZAO from %1 T "
                                              "left join ROJ_PESSOA P on (P.ID_PESSOA = T.%2) "
                                              "where T.%3 = :IDENT")
                                   .arg(NomeSQL(dic.Tabela_Principal), NomeSQL(dic.Pessoa), NomeSQL(dic.Campo_Ident)),
                               QStringLiteral("IDENT"), identificacao, 1)
        .first();
}

std::unique_ptr<TConjuntoDados> imprimircarne_Abrir(const QString &sql, const QString &nome, const QVariant &valor)
{
    // The data set has the same name whatever table the statement reads, so a layout can address
    // carnê rows and yearly rows alike. The statement must have exactly one parameter, named by
    // nome.
    auto dados = std::make_unique<TConjuntoDados>(QStringLiteral("TB_Dados"));
    dados->DefinirConexao(AliasPadrao);
    dados->DefinirSQL(sql);
    dados->DefinirParametro(nome, valor);
    dados->Abrir();
    return dados;
}

// The guide register row with its taxpayer and the carnê printed.
const QString imprimircarne_SQLGuiasZOC = QStringLiteral(
    "select A.C000 as TITULO, A.C001 as CODIGO_CONTRIBUINTE, A.C002 as RECEITA_PRINCIPAL, A.C003 as PROTOCOLO, "
    "P.NOME_RAZAO as CONTRIBUINTE, C.REFERENCIAL, C.COMPETENCIA, C.TRIBUTO, C.AVISO, C.VENCIMENTO, C.TOTAL, "
    "C.DESCONTO, C.STATUS "
    "from ZOC_CADASTRO_GUIAS A "
    "join ZOC_CARNES C on (C.REFERENCIAL_DADOS = A.REFERENCIAL) "
    "left join ROJ_PESSOA P on (P.ID_PESSOA = A.C001) "
    "where A.REFERENCIAL = :IDENT and C.REFERENCIAL = :CARNE");

// The join to ZOC_CARNES ties the carnê to the guide: a carnê number that belongs to another guide
// gives no rows. The left join keeps a movement whose account is not in ZOC_CADASTRO, with its
// code and description null.
const QString imprimircarne_SQLMovimentoZOC = QStringLiteral(
    "select M.QTDE, M.VALOR, Z.CODIGO, Z.DESCRICAO "
    "from ZOC_MOVIMENTOS M "
    "join ZOC_CARNES C on (C.REFERENCIAL = M.REFERENCIAL_CARNE) "
    "left join ZOC_CADASTRO Z on (Z.REFERENCIAL = M.CONTA) "
    "where C.REFERENCIAL_DADOS = :IDENT and M.REFERENCIAL_CARNE = :CARNE "
    "order by Z.CODIGO");

// Carries the same tie between guide and carnê as the movements, and returns the instalments in
// the order of their number.
const QString imprimircarne_SQLParcelasZOC = QStringLiteral(
    "select P.PARCELA, P.VENCIMENTO, P.VALOR, P.STATUS "
    "from ZOC_PARCELAS P "
    "join ZOC_CARNES C on (C.REFERENCIAL = P.REFERENCIAL_CARNE) "
    "where C.REFERENCIAL_DADOS = :IDENT and P.REFERENCIAL_CARNE = :CARNE "
    "order by P.PARCELA");

// Expects a statement that uses both :IDENT and :CARNE, as the three ZOC statements do. Unlike
// imprimircarne_Abrir, it takes the data set's name, because several of these sets are printed
// together.
std::unique_ptr<TConjuntoDados> imprimircarne_AbrirZOC(const QString &nome, const QString &sql, int registro, int carne)
{
    auto dados = std::make_unique<TConjuntoDados>(nome);
    dados->DefinirConexao(AliasPadrao);
    dados->DefinirSQL(sql);
    dados->DefinirParametro(QStringLiteral("IDENT"), registro);
    dados->DefinirParametro(QStringLiteral("CARNE"), carne);
    dados->Abrir();
    return dados;
}

} // namespace

void IImprimirCarne::DefinirModulo(const QString &modulo)
{
    FModulo = imprimircarne_Modulo(modulo);
}

std::unique_ptr<IImprimirCarne> CriarImprimirCarne(const QString &modulo, int origem)
{
    // The factory receives the mapped code, while DefinirModulo takes the raw one and maps it
    // itself, so both end with the same module. The factory may give no printer. In that case null
    // goes back to the caller, who must test for it.
    auto impressao = TFabrica<ICriarImprimirCarne>::Criar()->Executar(imprimircarne_Modulo(modulo), origem);
    if (impressao)
        impressao->DefinirModulo(modulo);
    return impressao;
}

QList<int> TiposImpressaoCarne(bool comContas)
{
    QList<int> tipos{tipoImpressaoConsulta, tipoImpressaoCarne};
    // The test uses the module of the session, not that of the carnê, and the parameter is read
    // only inside KOLT. With PRTCARNE at "1" and accounts shown, the list is 2, -1, 6. In any
    // other module without accounts it is -1, 2.
    if (Info.Modulo == QStringLiteral("KOLT")
        && ParametroValor(QStringLiteral("PRTCARNE"), QStringLiteral("KOLT"), QStringLiteral("0")).toString()
               != QStringLiteral("0"))
        tipos = {tipoImpressaoCarne, tipoImpressaoConsulta};
    if (comContas)
        tipos.append(tipoImpressaoDadosAnuais);
    return tipos;
}

QString MensagemEscolhaCarne(const QString &modulo, int carne, const QString &tributo)
{
    const TTabelasCarne tabelas = TabelasCarne(imprimircarne_Modulo(modulo));
    // A carnê that is not found raises no error here. The message is still built, with nothing
    // after "Aviso:" and "Competencia:", whereas AbrirCarneImpressao throws in that case.
    const QStringList linha = imprimircarne_Linha(
        QStringLiteral("select AVISO, COMPETENCIA from %1 where REFERENCIAL = :CARNE").arg(tabelas.Carnes),
        QStringLiteral("CARNE"), carne, 2);
    return QStringLiteral("Tributo: ") + tributo + QStringLiteral(" Aviso: ") + linha[0]
        + QStringLiteral(" Competencia: ") + linha[1].left(4);
}

TSituacaoImpressaoCarne SituacaoImpressaoCarne(int status)
{
    // Negative values count as not calculated too. So -1 and 0 give SemCalculo, 1 gives
    // PrimeiraVia, and 2 or 5 gives SegundaVia.
    if (status <= 0)
        return TSituacaoImpressaoCarne::SemCalculo;
    return status == imprimircarne_Calculado ? TSituacaoImpressaoCarne::PrimeiraVia : TSituacaoImpressaoCarne::SegundaVia;
}

std::unique_ptr<TConjuntoDados> AbrirCarneImpressao(const QString &modulo, int carne)
{
    const TTabelasCarne tabelas = TabelasCarne(imprimircarne_Modulo(modulo));
    auto dados = imprimircarne_Abrir(QStringLiteral("select * from %1 where REFERENCIAL = :CARNE").arg(tabelas.Carnes),
                                     QStringLiteral("CARNE"), carne);
    // An empty result is turned into an error here so that no layout is printed over no data. The
    // data set is released by its pointer when the exception leaves.
    if (dados->Quantidade() == 0)
        throw EKoltErro(QStringLiteral("O carnê %1 não foi encontrado.").arg(carne));
    return dados;
}

std::unique_ptr<TConjuntoDados> AbrirDadosAnuaisCarne(const QString &modulo, int carne)
{
    const TDicInfo dic = DicCamposLink(imprimircarne_Modulo(modulo));
    // Both names are needed to build the statement, so a module lacking either is refused before
    // any query. A carnê with no yearly rows is not an error: the caller gets an open data set
    // without records.
    if (dic.Tabela_Dados.isEmpty() || dic.Campo_Dados_Ref.isEmpty())
        throw EKoltErro(QStringLiteral("O módulo %1 não possui dados anuais.").arg(modulo));
    return imprimircarne_Abrir(
        QStringLiteral("select * from %1 where %2 = :CARNE").arg(NomeSQL(dic.Tabela_Dados), NomeSQL(dic.Campo_Dados_Ref)),
        QStringLiteral("CARNE"), carne);
}

std::vector<std::unique_ptr<TConjuntoDados>> AbrirConjuntosZOC(const QString &identificacao, int carne)
{
    bool ok = false;
    // The whole text must be a number: " 120 " becomes 120, while "120/A" or a blank text throws
    // before any data set is opened.
    const int registro = identificacao.trimmed().toInt(&ok);
    if (!ok)
        throw EKoltErro(QStringLiteral("A guia \"%1\" não é um número de cadastro.").arg(identificacao.trimmed()));
    std::vector<std::unique_ptr<TConjuntoDados>> conjuntos;
    conjuntos.push_back(imprimircarne_AbrirZOC(QStringLiteral("TB_Guias"), imprimircarne_SQLGuiasZOC, registro, carne));
    // The same statement is opened twice, giving two independent data sets under the two names the
    // layouts use. Moving through one does not move the other.
    conjuntos.push_back(imprimircarne_AbrirZOC(QStringLiteral("TB_Dados"), imprimircarne_SQLGuiasZOC, registro, carne));
    conjuntos.push_back(
        imprimircarne_AbrirZOC(QStringLiteral("TB_Movimento"), imprimircarne_SQLMovimentoZOC, registro, carne));
    conjuntos.push_back(
        imprimircarne_AbrirZOC(QStringLiteral("TB_Parcelas"), imprimircarne_SQLParcelasZOC, registro, carne));
    return conjuntos;
}

QList<TConjuntoDados *> ListaConjuntos(const std::vector<std::unique_ptr<TConjuntoDados>> &conjuntos)
{
    // The pointers are borrowed. They are valid only while the vector that owns the data sets is
    // alive and unchanged, so it must outlive the print.
    QList<TConjuntoDados *> lista;
    for (const auto &conjunto : conjuntos)
        lista.append(conjunto.get());
    return lista;
}

void RegistrarImpressaoCarne(const QString &modulo, int carne, const QString &auditoriaForm, const QString &via)
{
    const TTabelasCarne tabelas = TabelasCarne(imprimircarne_Modulo(modulo));
    // The unit opens before the row is locked, so that reading the status, changing it and
    // auditing belong together. When two stations print the same carnê, only the first finds
    // status 1 and writes the audit line.
    TTransacao unidade(AliasPadrao);
    const auto linha = TravarLinha(AliasPadrao, tabelas.Carnes, {QStringLiteral("STATUS")},
                                   {{QStringLiteral("REFERENCIAL"), carne}});
    if (!linha)
        throw EKoltErro(QStringLiteral("O carnê %1 não foi encontrado.").arg(carne));
    // A second copy, or a carnê that was never calculated, ends here with nothing written. The
    // unit is still confirmed, which ends it in the normal way.
    if (linha->at(0).toInt() != imprimircarne_Calculado) {
        unidade.Confirmar();
        return;
    }
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("update %1 set STATUS = :NOVO where STATUS = :ANTIGO and REFERENCIAL = :CARNE")
                          .arg(tabelas.Carnes));
    consulta.Vincular(QStringLiteral("NOVO"), imprimircarne_Impresso);
    consulta.Vincular(QStringLiteral("ANTIGO"), imprimircarne_Calculado);
    consulta.Vincular(QStringLiteral("CARNE"), carne);
    consulta.ExecutarUmaLinha();
    // No separators are added around via, so the caller must include its own blanks. The audit
    // runs before Confirmar, so if it throws, the new status is not confirmed either.
    AuditarNoPrograma(auditoriaForm + QStringLiteral("Imprimiu carnê") + via + QStringLiteral("Referencial Carnê:")
                      + QString::number(carne));
    unidade.Confirmar();
}

QString CabecalhoConsultaCarne(const QString &modulo, const QString &identificacao, const QString &identificacaoFmt)
{
    // The raw identification finds the row and the formatted one is only shown. Without a register
    // row the second line stays blank, but a module without a main register throws.
    return QStringLiteral("Identificação: ") + identificacaoFmt + QLatin1Char('\n')
        + imprimircarne_NomeDoCadastro(imprimircarne_Modulo(modulo), identificacao);
}

QString CabecalhoConsultaIPTU(const QString &identificacao, const QString &identificacaoFmt)
{
    // The code below depends on the column order: position 1 is the owner's name, 2 the id of the
    // person used in its place, and 3 to 6 the address parts.
    const QStringList imovel = imprimircarne_Linha(
        QStringLiteral("select I.I001, P.NOME_RAZAO, I.I011, L.L004, I.I007, I.I008, B.B001 "
                       "from DRYX_IMOVEIS I "
                       "left join ROJ_PESSOA P on (P.ID_PESSOA = I.I001) "
                       "left join DRYX_LOGRA L on (L.REFERENCIAL = I.I002) "
                       "left join DRYX_BAIRROS B on (B.B000 = L.L005) "
                       "where I.I000 = :IDENT"),
        QStringLiteral("IDENT"), identificacao, 7);
    // Without an owner's name the heading falls back to the other person. If I011 holds 57, the
    // line is "Compromissário: " and the name of person 57. An unknown property also takes this
    // path and shows the label alone.
    const QString pessoa = imovel[1].isEmpty()
        ? QStringLiteral("Compromissário: ") + imprimircarne_NomePessoa(imovel[2])
        : QStringLiteral("Proprietário: ") + imovel[1];
    return QStringLiteral("Identificação: ") + identificacaoFmt + QLatin1Char('\n') + pessoa + QLatin1Char('\n')
        + imprimircarne_Juntar(imovel.mid(3));
}

QString CabecalhoConsultaPONF(const QString &identificacao, const QString &identificacaoFmt)
{
    // The cast to char(90) pads the text with blanks, which imprimircarne_Linha trims off. A
    // missing sub-activity makes the whole concatenation null in SQL, so that line shows only its
    // label.
    const QStringList empresa = imprimircarne_Linha(
        QStringLiteral("select P.NOME_RAZAO, L.L004, M.M019, M.M020, B.B001, A.DESCRICAO, "
                       "cast(substring(TB.S000 || ' - ' || trim(TB.S002) from 1 for 90) as char(90)) as ATIVIDADE "
                       "from DRYX_MOBILIARIO M "
                       "left join ROJ_PESSOA P on (P.ID_PESSOA = M.M001) "
                       "left join DRYX_LOGRA L on (L.REFERENCIAL = M.M015) "
                       "left join DRYX_BAIRROS B on (B.B000 = L.L005) "
                       "left join PONF_ATIVIDADES A on (A.REFERENCIAL = M.M002) "
                       "left join PONF_SUB_ATIVIDADES TB on (TB.REFERENCIAL = M.M004) "
                       "where M.M000 = :IDENT"),
        QStringLiteral("IDENT"), identificacao, 7);
    // mid(1, 4) takes positions 1 to 4, the address parts. Adding a column to the select means
    // moving these indexes as well.
    return QStringLiteral("Identificação: ") + identificacaoFmt + QLatin1Char('\n') + empresa[0] + QLatin1Char('\n')
        + imprimircarne_Juntar(empresa.mid(1, 4)) + QLatin1Char('\n') + QStringLiteral("Atividade: ") + empresa[5]
        + QLatin1Char('\n') + QStringLiteral("Tipo: ") + empresa[6];
}

QString CabecalhoConsultaDAVZ(const QString &identificacao)
{
    return QStringLiteral("Responsável: ") + imprimircarne_NomeDoCadastro(QStringLiteral("DAVZ"), identificacao);
}

QString CabecalhoConsultaDAV(int carne, int origem)
{
    // Two values are bound here, so the one-value helper does not fit. The carnê must match its
    // origin too; otherwise the label is returned without a name.
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select P.NOME_RAZAO from DAV_CARNES C "
                                     "left join ROJ_PESSOA P on (P.ID_PESSOA = C.DEVEDOR) "
                                     "where C.REFERENCIAL = :CARNE and C.ID_ORIGEM = :ORIGEM"));
    consulta.Vincular(QStringLiteral("CARNE"), carne);
    consulta.Vincular(QStringLiteral("ORIGEM"), origem);
    consulta.Executar();
    return QStringLiteral("Responsável: ") + (consulta.Proximo() ? consulta.Valor(0).toString().trimmed() : QString());
}

QString CabecalhoConsultaKOLT(int refDivida, const QString &identificacaoFmt)
{
    const QStringList divida = imprimircarne_Linha(
        QStringLiteral("select P.NOME_RAZAO, D.D017, D.D002, D.D005, D.D004 from KOLT_LDIVIDA D "
                       "left join ROJ_PESSOA P on (P.ID_PESSOA = D.D011) "
                       "where D.D000 = :DIVIDA"),
        QStringLiteral("DIVIDA"), refDivida, 5);
    const QString quebra(QLatin1Char('\n'));
    // The nine texts are filled in a single call, so a "%1" inside a name from the database is not
    // taken for a place mark. After the name, the selected columns land in %3, %6, %7 and %9.
    return QStringLiteral("Devedor: %1%2Inscrição da dívida: %3 - Inscrição de origem: %4%5"
                          "Inscrito no livro: %6 - Folha: %7%8Ano da cobrança: %9")
        .arg(divida[0], quebra, divida[1], identificacaoFmt, quebra, divida[2], divida[3], quebra, divida[4]);
}

QString CabecalhoConsultaWEXL(const QString &identificacao, const QString &identificacaoFmt)
{
    // The register is searched by the vehicle's plate, which is what identificacao carries here.
    // When no fine has that plate, the label of the second line stands alone and the last line is
    // blank.
    const QStringList multa = imprimircarne_Linha(
        QStringLiteral("select M.PLACA_VEICULO, P.NOME_RAZAO from WEXL_MULTAS M "
                       "left join ROJ_PESSOA P on (P.ID_PESSOA = M.ID_PESSOA) "
                       "where M.PLACA_VEICULO = :IDENT"),
        QStringLiteral("IDENT"), identificacao, 2);
    return QStringLiteral("Identificação: ") + identificacaoFmt + QLatin1Char('\n') + QStringLiteral("Placa do Veículo: ")
        + multa[0] + QLatin1Char('\n') + multa[1];
}
