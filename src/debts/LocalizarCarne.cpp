/*
 * Finds a carnê and one of its instalments in steps that pass their results through the object's
 * public fields. ConfirmarPesquisa turns the typed data into a record reference, then into a
 * condition on REFERENCIAL_DADOS, and stores it with the module. AbrirCarnes builds its query from
 * those two, so it needs them set first. LerCarne and AbrirParcelas work on the carnê in
 * FRefCarne, which the caller fills in between. EscolherParcela then copies the chosen row back
 * into the fields.
 */
#include "LocalizarCarne.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "Constantes.h"
#include "TabelasCarne.h"
#include "TabelasModulo.h"

#include <QMetaType>
#include <QStringList>
#include <QVariant>

namespace loccarne {

// The comparison is exact and case-sensitive. ConfirmarPesquisa stores the module trimmed and in
// upper case; a caller that presets FModulo must use the same form.
bool Precos(const QString &modulo)
{
    return modulo == QLatin1String("ZOC");
}

// The status code is the index into the table of texts. A code outside the table is shown as its
// number, so an unexpected status stays visible: -1 gives "-1".
QString TextoStatus(const TTabelaConstante &tabela, const QVariant &valor)
{
    // A null converts to 0, so without this test a missing status would show the text of code 0.
    if (valor.isNull())
        return QString();
    const int codigo = valor.toInt();
    return codigo >= 0 && codigo < tabela.Count() ? tabela.Texto(codigo) : QString::number(codigo);
}

// Gives -1 when no row is found. The queries passed here are ordered by reference, so when several
// records match, the lowest reference wins.
int PrimeiroInteiro(const QString &sql, const TValoresSQL &valores)
{
    const QList<int> achados = InteirosSQL(AliasPadrao, sql, valores);
    return achados.isEmpty() ? -1 : achados.first();
}

// A money column, two decimals, right-aligned.
TCampo CampoValor(const QString &nome, const QString &rotulo)
{
    TCampo campo = NovoCampo(nome, QMetaType::Double, rotulo);
    campo.FormatoExibicao = QStringLiteral("#,##0.00");
    campo.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
    return campo;
}

// A typed value longer than the column it is compared with finds nothing
// (Firebird would refuse the comparison as a truncation).
bool Cabe(const QString &texto, int tamanho)
{
    // A text of exactly the column's length still fits.
    return texto.size() <= tamanho;
}

} // namespace loccarne

TLocalizarCarne::TLocalizarCarne() = default;

QStringList TLocalizarCarne::Modulos()
{
    return {QStringLiteral("IPTU"), QStringLiteral("BLQ"), QStringLiteral("PONF"), QStringLiteral("ZOC")};
}

int TLocalizarCarne::IPTU_GetReferencial(const QString &inscricao)
{
    // Kept before the length check, so a text too long to be found is remembered as well.
    FInscricao = inscricao.trimmed();
    if (!loccarne::Cabe(FInscricao, 20))
        return -1;
    return loccarne::PrimeiroInteiro(
        QStringLiteral("SELECT REFERENCIAL FROM DRYX_IMOVEIS WHERE I000 = :I000 ORDER BY REFERENCIAL"),
        {{QStringLiteral("I000"), FInscricao}});
}

int TLocalizarCarne::BLQ_GetReferencial(const QString &inscricao)
{
    // Both modules identify a property by the same inscription in the same table.
    return IPTU_GetReferencial(inscricao);
}

int TLocalizarCarne::PONF_GetReferencial(const QString &inscricao)
{
    FInscricao = inscricao.trimmed();
    if (!loccarne::Cabe(FInscricao, 20))
        return -1;
    return loccarne::PrimeiroInteiro(
        QStringLiteral("SELECT REFERENCIAL FROM DRYX_MOBILIARIO WHERE M000 = :M000 ORDER BY REFERENCIAL"),
        {{QStringLiteral("M000"), FInscricao}});
}

int TLocalizarCarne::ZOC_GetReferencial(TDocumentoPessoa documento, const QString &numero)
{
    // A person has no inscription, so one left by an earlier search is cleared.
    FInscricao.clear();
    QString coluna;
    int tamanho = 0;
    // A column name cannot be a bound parameter, so it is picked from these fixed names and put
    // into the SQL text, while the typed number is bound. The length belongs to the chosen column
    // and must change with it.
    switch (documento) {
    case TDocumentoPessoa::CPF: coluna = QStringLiteral("PF.CPF"); tamanho = 11; break;
    case TDocumentoPessoa::RG: coluna = QStringLiteral("PF.RG_NUMERO"); tamanho = 15; break;
    case TDocumentoPessoa::CNPJ: coluna = QStringLiteral("PJ.CNPJ"); tamanho = 14; break;
    }
    // Punctuation counts towards the length: a CPF typed as 123.456.789-01 has 14 characters, over
    // the 11 allowed, and gives -1 without a query.
    if (!loccarne::Cabe(numero.trimmed(), tamanho))
        return -1;
    // A person has a null in the columns of a join that finds no row, and a null never equals the
    // number, so the left joins add no false matches. Only a CNPJ is put in upper case; the other
    // documents are compared as typed, apart from outer spaces.
    return loccarne::PrimeiroInteiro(
        QStringLiteral("SELECT P.ID_PESSOA FROM ROJ_PESSOA P "
                       "LEFT JOIN ROJ_PESSOA_FISICA PF ON (PF.ID_PESSOA_FISICA = P.ID_PESSOA_FISICA) "
                       "LEFT JOIN ROJ_PESSOA_JURIDICA PJ ON (PJ.ID_PESSOA_JURIDICA = P.ID_PESSOA_JURIDICA) "
                       "WHERE %1 = :NUMERO ORDER BY P.ID_PESSOA")
            .arg(coluna),
        {{QStringLiteral("NUMERO"), documento == TDocumentoPessoa::CNPJ ? numero.trimmed().toUpper() : numero.trimmed()}});
}

// References 12 and 15 give "(REFERENCIAL_DADOS = 12) or (REFERENCIAL_DADOS = 15)". The whole has
// no outer parentheses, so whoever combines it with another condition must add them.
QString TLocalizarCarne::FiltroDados(const QString &sql, const TValoresSQL &valores)
{
    QStringList partes;
    for (int referencial : InteirosSQL(AliasPadrao, sql, valores))
        partes.append(QStringLiteral("(REFERENCIAL_DADOS = %1)").arg(referencial));
    return partes.join(QStringLiteral(" or "));
}

QString TLocalizarCarne::IPTU_GetFiltroCarne(int imovel, const QString &ano)
{
    // The limit is 6 because two zeros are appended below: 6 + 2 = 8, the length allowed for a
    // scheme number in BLQ_GetFiltroCarne.
    if (!loccarne::Cabe(ano.trimmed(), 6))
        return QString();
    // The year 2024 is looked up as competence "202400". Only rows with STATUS 1 count, so a
    // property whose rows all have another status gives an empty filter.
    return FiltroDados(QStringLiteral("SELECT REFERENCIAL FROM IPTU_DADOS_ANUAIS WHERE STATUS = 1 "
                                      "AND COMPETENCIA = :COMPETENCIA AND REFERENCIAL_IMOVEIS = :IMOVEL "
                                      "ORDER BY REFERENCIAL"),
                       {{QStringLiteral("COMPETENCIA"), ano.trimmed() + QStringLiteral("00")},
                        {QStringLiteral("IMOVEL"), imovel}});
}

QString TLocalizarCarne::BLQ_GetFiltroCarne(int imovel, const QString &plano)
{
    // The scheme number is compared as typed, with nothing appended, so all 8 characters are
    // available to it.
    if (!loccarne::Cabe(plano.trimmed(), 8))
        return QString();
    // M000 holds the property's internal reference here, not an inscription text as it does in
    // DRYX_MOBILIARIO. Rows are taken whatever their status.
    return FiltroDados(QStringLiteral("SELECT REFERENCIAL FROM BLQ_CADASTRO WHERE COMPETENCIA = :COMPETENCIA "
                                      "AND M000 = :IMOVEL ORDER BY REFERENCIAL"),
                       {{QStringLiteral("COMPETENCIA"), plano.trimmed()}, {QStringLiteral("IMOVEL"), imovel}});
}

QString TLocalizarCarne::PONF_GetFiltroCarne(int empresa, const QString &ano)
{
    if (!loccarne::Cabe(ano.trimmed(), 6))
        return QString();
    // The competence is formed as for IPTU: the year followed by "00", in rows with STATUS 1.
    return FiltroDados(QStringLiteral("SELECT REFERENCIAL FROM PONF_DADOS_ANUAIS WHERE STATUS = 1 "
                                      "AND COMPETENCIA = :COMPETENCIA AND REFERENCIAL_MOBILIARIO = :EMPRESA "
                                      "ORDER BY REFERENCIAL"),
                       {{QStringLiteral("COMPETENCIA"), ano.trimmed() + QStringLiteral("00")},
                        {QStringLiteral("EMPRESA"), empresa}});
}

QString TLocalizarCarne::ZOC_GetFiltroCarne(int pessoa)
{
    // No competence is asked for, so the guides of the person from every period enter the filter.
    return FiltroDados(QStringLiteral("SELECT REFERENCIAL FROM ZOC_CADASTRO_GUIAS WHERE C001 = :PESSOA "
                                      "ORDER BY REFERENCIAL"),
                       {{QStringLiteral("PESSOA"), pessoa}});
}

// The module, filter and next screen are assigned only at the end, so a refusal leaves those of
// the previous search in place. FInscricao is the exception: the lookups change it before a
// refusal can be thrown.
void TLocalizarCarne::ConfirmarPesquisa(const TPesquisaCarne &pesquisa)
{
    const QString modulo = pesquisa.Modulo.trimmed().toUpper();
    const QString competencia = pesquisa.Competencia.trimmed();
    QString filtro;
    if (modulo == QLatin1String("IPTU") || modulo == QLatin1String("BLQ")) {
        // Tested before any query, so when both fields are blank the refusal points at the
        // competence.
        if (competencia.isEmpty())
            throw ELocalizarCarne(modulo == QLatin1String("BLQ") ? QStringLiteral("Você tem que informar o número do plano.")
                                                                  : QStringLiteral("Você tem que informar a competência."),
                                  TCampoLocalizar::Competencia);
        const int imovel = IPTU_GetReferencial(pesquisa.Inscricao);
        // A reference of -1 leaves the filter empty, and the test below then refuses it.
        if (imovel > 0)
            filtro = modulo == QLatin1String("BLQ") ? BLQ_GetFiltroCarne(imovel, competencia)
                                                    : IPTU_GetFiltroCarne(imovel, competencia);
        // A property without yearly rows is refused as one that does not
        // exist.
        if (filtro.isEmpty())
            throw ELocalizarCarne(QStringLiteral("Inscrição cadastral não encontrada."), TCampoLocalizar::Inscricao);
    } else if (modulo == QLatin1String("PONF")) {
        if (competencia.isEmpty())
            throw ELocalizarCarne(QStringLiteral("Você tem que informar a competência."), TCampoLocalizar::Competencia);
        const int empresa = PONF_GetReferencial(pesquisa.Inscricao);
        // An unknown business is refused here, before the yearly rows are queried; a known one
        // without matching rows is refused after the query.
        if (empresa <= 0)
            throw ELocalizarCarne(QStringLiteral("Inscrição mobiliária não encontrada."), TCampoLocalizar::Inscricao);
        filtro = PONF_GetFiltroCarne(empresa, competencia);
        if (filtro.isEmpty())
            throw ELocalizarCarne(QStringLiteral("Inscrição mobiliária não encontrado."), TCampoLocalizar::Inscricao);
    } else if (modulo == QLatin1String("ZOC")) {
        if (pesquisa.Numero.trimmed().isEmpty()) {
            const QString nome = pesquisa.Documento == TDocumentoPessoa::CNPJ ? QStringLiteral("CNPJ")
                                 : pesquisa.Documento == TDocumentoPessoa::RG ? QStringLiteral("RG")
                                                                               : QStringLiteral("CPF");
            throw ELocalizarCarne(QStringLiteral("Você tem que informar o %1.").arg(nome), TCampoLocalizar::Documento);
        }
        const int pessoa = ZOC_GetReferencial(pesquisa.Documento, pesquisa.Numero);
        if (pessoa > 0)
            filtro = ZOC_GetFiltroCarne(pessoa);
        // Covers both an unknown document and a person who has no guides.
        if (filtro.isEmpty())
            throw ELocalizarCarne(QStringLiteral("Documento não encontrado."), TCampoLocalizar::Documento);
    } else {
        // This error carries no field to focus, unlike the refusals above, so a handler for
        // ELocalizarCarne alone does not catch it.
        throw EKoltErro(QStringLiteral("Módulo %1 não é pesquisado por este localizador.").arg(modulo));
    }
    // Reached only with a filter that is not empty, which AbrirCarnes relies on.
    FModulo = modulo;
    FFiltro = filtro;
    FAcaoMov = 1;
}

QString TLocalizarCarne::TabelaCarnes() const
{
    return TabelasCarne(FModulo).Carnes;
}

bool TLocalizarCarne::OcultaCriacaoResponsavel() const
{
    return loccarne::Precos(FModulo);
}

void TLocalizarCarne::AbrirCarnes(TConjuntoDados &dados)
{
    const bool precos = loccarne::Precos(FModulo);
    const QString colunas =
        precos ? QStringLiteral("CAST(NULL AS VARCHAR(100)) AS RESPONSAVEL, CURRENT_TIMESTAMP AS DATA_CRIACAO ")
               : QStringLiteral("R.NOME_RAZAO AS RESPONSAVEL, a.DATA_CRIACAO ");
    // This join supplies R.NOME_RAZAO, so it must be present or absent together with that column.
    const QString responsavel =
        precos ? QString() : QStringLiteral("LEFT JOIN ROJ_PESSOA R ON (R.ID_PESSOA = a.RESPONSAVEL) ");
    // The parentheses matter: FFiltro may hold several terms joined by "or", and AND binds
    // tighter, so without them FFiltroCarne would restrict only the first term. An empty FFiltro
    // would leave "AND ()", which is not valid SQL. The left join keeps carnês whose debtor has no
    // person row.
    const QString sql = QStringLiteral("SELECT a.REFERENCIAL, a.TIPO_CARNE, a.STATUS, a.AVISO, a.TOTAL, "
                                       "D.NOME_RAZAO AS DEVEDOR, ")
        + colunas + QStringLiteral("FROM ") + TabelaCarnes()
        + QStringLiteral(" a LEFT JOIN ROJ_PESSOA D ON (D.ID_PESSOA = a.DEVEDOR) ") + responsavel
        + QStringLiteral("WHERE (%1) AND (%2) ORDER BY a.REFERENCIAL").arg(FFiltroCarne, FFiltro);

    // The data set may still hold the fields of an earlier search, so it is closed and emptied
    // before they are declared again.
    dados.Fechar();
    dados.RemoverCampos();
    dados.AdicionarCampo(NovoCampo(QStringLiteral("REFERENCIAL"), QMetaType::Int, QStringLiteral("Referencial")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("TIPO_CARNE"), QMetaType::Int, QStringLiteral("Tipo Carnê")));
    TCampo status = NovoCampo(QStringLiteral("STATUS"), QMetaType::Int, QStringLiteral("Situação"), true, 0, 20);
    // Only the display changes; the field's value remains the integer code.
    status.TextoExibicao = [](const QVariant &v) { return loccarne::TextoStatus(vt_Status_Carne, v); };
    dados.AdicionarCampo(status);
    dados.AdicionarCampo(NovoCampo(QStringLiteral("AVISO"), QMetaType::Int, QStringLiteral("N° Aviso")));
    dados.AdicionarCampo(loccarne::CampoValor(QStringLiteral("TOTAL"), QStringLiteral("Valor do Carnê")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("DEVEDOR"), QMetaType::QString, QStringLiteral("Devedor"), true,
                                   100, 30));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("RESPONSAVEL"), QMetaType::QString, QStringLiteral("Responsável"),
                                   !precos, 100, 30));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("DATA_CRIACAO"), QMetaType::QDate, QStringLiteral("Data Criação"),
                                   !precos));
    dados.DefinirCamposChave(QStringLiteral("REFERENCIAL"));
    dados.DefinirConexao(AliasPadrao);
    dados.DefinirSQL(sql);
    dados.Abrir();
}

// Looks the carnê up by FRefCarne alone; neither FFiltro nor FFiltroCarne is applied.
TCabecalhoCarne TLocalizarCarne::LerCarne()
{
    TCabecalhoCarne cabecalho;
    const bool precos = loccarne::Precos(FModulo);
    TConsulta c(AliasPadrao);
    // The values are read below by position, so the order of these columns must not change without
    // changing the indexes. The optional join ends in a space, which keeps it apart from WHERE.
    c.Preparar(QStringLiteral("SELECT a.REFERENCIAL, a.TIPO_CARNE, a.STATUS, a.AVISO, D.NOME_RAZAO AS DEVEDOR, %1 "
                              "FROM %2 a LEFT JOIN ROJ_PESSOA D ON (D.ID_PESSOA = a.DEVEDOR) %3"
                              "WHERE a.REFERENCIAL = :CARNE")
                   .arg(precos ? QStringLiteral("CAST(NULL AS VARCHAR(100)) AS RESPONSAVEL, CURRENT_TIMESTAMP")
                               : QStringLiteral("R.NOME_RAZAO AS RESPONSAVEL, a.DATA_CRIACAO"),
                        TabelaCarnes(),
                        precos ? QString()
                               : QStringLiteral("LEFT JOIN ROJ_PESSOA R ON (R.ID_PESSOA = a.RESPONSAVEL) ")));
    c.Vincular(QStringLiteral("CARNE"), FRefCarne);
    c.Executar();
    // With no such carnê the heading keeps its defaults, so a Referencial of 0 tells the caller
    // nothing was found.
    if (!c.Proximo())
        return cabecalho;
    cabecalho.Referencial = c.Valor(0).toInt();
    cabecalho.TipoCarne = BuscarDesTipoCarne(c.Valor(1).toInt());
    cabecalho.Situacao = loccarne::TextoStatus(vt_Status_Carne, c.Valor(2));
    cabecalho.Aviso = c.Valor(3).toInt();
    cabecalho.Devedor = c.Valor(4).toString();
    cabecalho.Responsavel = c.Valor(5).toString();
    cabecalho.Criacao = c.Valor(6).toDateTime();
    return cabecalho;
}

// FModulo and FRefCarne must be set before the call: the first gives the table and its column
// linking to the carnê, the second the value bound to it.
void TLocalizarCarne::AbrirParcelas(TConjuntoDados &dados)
{
    const TTabelasCarne tabelas = TabelasCarne(FModulo);
    // The parentheses around FFiltroParcela keep an "or" inside it from letting in instalments of
    // other carnês. Instalments with the same number are listed by reference, so their order is
    // stable.
    const QString sql = QStringLiteral("SELECT a.PARCELA, a.REFERENCIAL, a.VENCIMENTO, a.VALOR, a.DATA_PAGTO, "
                                       "a.VLR_PAGO, a.STATUS FROM %1 a WHERE (a.%2 = :CARNE) AND (%3) "
                                       "ORDER BY a.PARCELA, a.REFERENCIAL")
                            .arg(tabelas.Parcelas, tabelas.LigacaoCarne, FFiltroParcela);
    dados.Fechar();
    dados.RemoverCampos();
    dados.AdicionarCampo(NovoCampo(QStringLiteral("PARCELA"), QMetaType::Int, QStringLiteral("Parcela")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("REFERENCIAL"), QMetaType::Int, QStringLiteral("Referencial")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("VENCIMENTO"), QMetaType::QDate, QStringLiteral("Vencimento")));
    dados.AdicionarCampo(loccarne::CampoValor(QStringLiteral("VALOR"), QStringLiteral("Valor")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("DATA_PAGTO"), QMetaType::QDate, QStringLiteral("Data do Pagamento")));
    dados.AdicionarCampo(loccarne::CampoValor(QStringLiteral("VLR_PAGO"), QStringLiteral("Valor Pago")));
    TCampo status = NovoCampo(QStringLiteral("STATUS"), QMetaType::Int, QStringLiteral("Situação"), true, 0, 20);
    status.TextoExibicao = [](const QVariant &v) { return loccarne::TextoStatus(vt_Status_Parcela, v); };
    dados.AdicionarCampo(status);
    dados.DefinirCamposChave(QStringLiteral("REFERENCIAL"));
    dados.DefinirConexao(AliasPadrao);
    dados.DefinirSQL(sql);
    // The parameter belongs to the SQL text just set and needs its value before the data set
    // opens.
    dados.DefinirParametro(QStringLiteral("CARNE"), FRefCarne);
    dados.Abrir();
}

// Reads the columns by the names AbrirParcelas declares, so the data set must come from there and
// stand on the chosen row.
void TLocalizarCarne::EscolherParcela(const TConjuntoDados &parcelas)
{
    FRefParcela = parcelas.Valor(QStringLiteral("REFERENCIAL")).toInt();
    FParcela = parcelas.Valor(QStringLiteral("PARCELA")).toInt();
    FVencimento = parcelas.Valor(QStringLiteral("VENCIMENTO")).toDate();
    FValor = parcelas.Valor(QStringLiteral("VALOR")).toDouble();
    // A null amount becomes 0, so FValorPago alone does not tell an instalment without payment
    // from one paid with zero.
    FValorPago = parcelas.Valor(QStringLiteral("VLR_PAGO")).toDouble();
    FAcaoMov = -1;
}
