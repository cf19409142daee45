/*
 * Loads one agreement carnê, its linked keys and its instalments from the database for display,
 * and turns their codes into texts. Constructing TobjAcordo reads the same KOLT_CARNES row twice,
 * once for the carnê's values and once for the keys in TobjAcordoCamposVinculados; the instalments
 * and names wait for their first request. The loaders read their row through quMyQuery, and the
 * later lookups go through quMyQueryAux. A loader that finds no row throws from its constructor,
 * so no half-filled object reaches the caller.
 */
#include "ObjAcordo.h"

#include "Banco.h"
#include "Constantes.h"
#include "TabelasCarne.h"
#include "TabelasModulo.h"

#include <QVariant>

namespace {

// A null column becomes an invalid QDateTime, which stands for no date.
QDateTime objac_Data(const QVariant &valor)
{
    return valor.isNull() ? QDateTime() : valor.toDateTime();
}

// The columns of an agreement carnê, in the order the loader reads them.
const QString objac_SQLAcordo = QStringLiteral(
    "select REFERENCIAL, REFERENCIAL_DADOS, VENCIMENTO, TOTAL, COMPETENCIA, PAGTO, TRIBUTO, VLR_PAGO, "
    "TIPO_CARNE, COMPETENCIA_BASE, STATUS, DESCONTO, DIF_PAGAMENTO, DEVEDOR, LOTE, POSICAO, DT_ENTREGA, "
    "VALOR_UNF, REF_UNF, CASAS_DECIMAIS, AVISO, RESPONSAVEL, DEDUCAO, TIPO, PROCESSO, RESPONSAVEL_CARNE, "
    "CARNE_ANTERIOR, DATA_CRIACAO, TERMO "
    "from KOLT_CARNES where REFERENCIAL = :NUMERO");

// Only the keys and codes of the row; the names behind them are looked up when a getter first
// asks.
const QString objac_SQLVinculados = QStringLiteral(
    "select REFERENCIAL, REFERENCIAL_DADOS, TRIBUTO, TIPO_CARNE, STATUS, DEVEDOR, RESPONSAVEL, TIPO, "
    "RESPONSAVEL_CARNE from KOLT_CARNES where REFERENCIAL = :NUMERO");

// Brings just the keys, since each instalment then loads itself; the order by PARCELA is what
// gives the list its order, because Add only appends.
const QString objac_SQLListaParcelas = QStringLiteral(
    "select REFERENCIAL, PARCELA from KOLT_PARCELAS where REFERENCIAL_CARNE = :CARNE order by PARCELA");

} // namespace

// ---- TParcela

TParcela::TParcela(const QString &modulo, int referencial)
    : FModulo(modulo)
{
    // Table and column names differ by module and cannot be bound as parameters, so they go into
    // the text, while the key is bound. The aliases REFERENCIAL_CARNE and VLR_PAGO let AlimentarVo
    // read the same names for every module.
    const TTabelasCarne tabelas = TabelasCarne(modulo);
    quMyQuery.Preparar(QStringLiteral("select REFERENCIAL, %1 as REFERENCIAL_CARNE, VENCIMENTO, DATA_PAGTO, VALOR, "
                                      "%2 as VLR_PAGO, STATUS, DATA_CONTABIL, PARCELA from %3 "
                                      "where REFERENCIAL = :REFERENCIAL")
                           .arg(tabelas.LigacaoCarne, tabelas.ColunaValorPago(), tabelas.Parcelas));
    quMyQuery.Vincular(QStringLiteral("REFERENCIAL"), referencial);
    quMyQuery.Executar();
    // Proximo both tests that the instalment exists and places the query on its row, so it must
    // come before AlimentarVo.
    if (!quMyQuery.Proximo())
        throw EobjParcelaGetParcela(MensagemAcordoNaoExiste);
    AlimentarVo();
}

// Copies the current row of quMyQuery into FCampos; the constructor has already moved to that row.
void TParcela::AlimentarVo()
{
    FCampos.SetReferencial(quMyQuery.Valor(QStringLiteral("REFERENCIAL")).toInt());
    // A null column skips the setter and the default stays. Converting it instead would turn a
    // null STATUS into 0, a status code like another, and GetDescricaoStatusParcela could not tell
    // that it was missing.
    const auto copiar = [this](const char *coluna, const auto &definir) {
        const QVariant valor = quMyQuery.Valor(QString::fromLatin1(coluna));
        if (!valor.isNull())
            definir(valor);
    };
    copiar("REFERENCIAL_CARNE", [this](const QVariant &v) { FCampos.SetReferencial_Carne(v.toInt()); });
    copiar("VALOR", [this](const QVariant &v) { FCampos.SetValor(v.toDouble()); });
    copiar("VLR_PAGO", [this](const QVariant &v) { FCampos.SetVLR_Pago(v.toDouble()); });
    copiar("STATUS", [this](const QVariant &v) { FCampos.SetStatus(v.toInt()); });
    copiar("PARCELA", [this](const QVariant &v) { FCampos.SetParcela(v.toInt()); });
    // The dates are set even when null, as objac_Data already yields no date for them.
    FCampos.SetVencimento(objac_Data(quMyQuery.Valor(QStringLiteral("VENCIMENTO"))));
    FCampos.SetData_Pagto(objac_Data(quMyQuery.Valor(QStringLiteral("DATA_PAGTO"))));
    FCampos.SetData_Contabil(objac_Data(quMyQuery.Valor(QStringLiteral("DATA_CONTABIL"))));
}

QString TParcela::GetDescricaoStatusParcela() const
{
    // -1 marks an instalment without status, so it is answered before the table of status texts is
    // consulted.
    if (FCampos.Status() == -1)
        return QStringLiteral("Parcela Inconsistente");
    return vt_Status_Parcela.Texto(FCampos.Status());
}

// Fixes the module, so that TabelasCarne gives the tables of this program; the loading is all
// TParcela's.
TKoltParcela::TKoltParcela(int referencial)
    : TParcela(QStringLiteral("KOLT"), referencial)
{
}

// ---- TobjAcordoCamposVinculados

TobjAcordoCamposVinculados::TobjAcordoCamposVinculados(int numeroAcordo)
{
    // Puts the codes at -1 before the read; once a row is loaded, a null key is 0 instead, so -1
    // means that nothing was loaded.
    clear();
    quMyQuery.Preparar(objac_SQLVinculados);
    quMyQuery.Vincular(QStringLiteral("NUMERO"), numeroAcordo);
    quMyQuery.Executar();
    if (!quMyQuery.Proximo())
        throw EobjAcordoGetAcordoCamposVinculados(MensagemAcordoNaoExiste);
    FaReferencial = InteiroOuZero(quMyQuery.Valor(QStringLiteral("REFERENCIAL")));
    FaReferencial_Dados = InteiroOuZero(quMyQuery.Valor(QStringLiteral("REFERENCIAL_DADOS")));
    FaTRIBUTO = quMyQuery.Valor(QStringLiteral("TRIBUTO")).toString();
    FaTipo_Carne = InteiroOuZero(quMyQuery.Valor(QStringLiteral("TIPO_CARNE")));
    FaSTATUS = InteiroOuZero(quMyQuery.Valor(QStringLiteral("STATUS")));
    FaDEVEDOR = InteiroOuZero(quMyQuery.Valor(QStringLiteral("DEVEDOR")));
    FaRESPONSAVEL = InteiroOuZero(quMyQuery.Valor(QStringLiteral("RESPONSAVEL")));
    FaTIPO = quMyQuery.Valor(QStringLiteral("TIPO")).toString();
    FaRESPONSAVEL_CARNE = InteiroOuZero(quMyQuery.Valor(QStringLiteral("RESPONSAVEL_CARNE")));
}

// Texts and keys are reset together because the getters reuse a text while it is not empty: a new
// key beside an old text would still show the old name.
void TobjAcordoCamposVinculados::clear()
{
    FDEVEDOR.clear();
    FRESPONSAVEL.clear();
    FRESPONSAVEL_CARNE.clear();
    FTipo_Carne.clear();
    FSTATUS.clear();
    FTIPO.clear();
    FTRIBUTO.clear();
    FaTipo_Carne = -1;
    FaSTATUS = -1;
    FaDEVEDOR = -1;
    FaRESPONSAVEL = -1;
    FaRESPONSAVEL_CARNE = -1;
}

// Prepares quMyQueryAux anew at each call, since the user and type lookups use the same query with
// other statements.
QString TobjAcordoCamposVinculados::NomePessoa(int pessoa)
{
    quMyQueryAux.Preparar(QStringLiteral("select NOME_RAZAO from ROJ_PESSOA where ID_PESSOA = :PESSOA"));
    quMyQueryAux.Vincular(QStringLiteral("PESSOA"), pessoa);
    return quMyQueryAux.ValorUnico().toString();
}

QString TobjAcordoCamposVinculados::GetDevedor()
{
    // An empty text is the sign that the name was not read yet, so a name that comes back empty is
    // queried again at the next request.
    if (FDEVEDOR.isEmpty())
        FDEVEDOR = NomePessoa(FaDEVEDOR);
    return FDEVEDOR;
}

QString TobjAcordoCamposVinculados::GetResponsavel()
{
    if (FRESPONSAVEL.isEmpty()) {
        quMyQueryAux.Preparar(QStringLiteral("select NOME from UVE_USUARIOS where CODIGO_USUARIO = :USUARIO"));
        quMyQueryAux.Vincular(QStringLiteral("USUARIO"), FaRESPONSAVEL);
        FRESPONSAVEL = quMyQueryAux.ValorUnico().toString();
    }
    return FRESPONSAVEL;
}

// Tries the carnê's own responsible person first and falls back to the debtor. The fallback is
// kept in FRESPONSAVEL_CARNE too, so it is not worked out again. A null RESPONSAVEL_CARNE was
// loaded as 0, and when no name is found for 0 the debtor's name is shown.
QString TobjAcordoCamposVinculados::GetResponsavel_Carne()
{
    if (FRESPONSAVEL_CARNE.isEmpty()) {
        FRESPONSAVEL_CARNE = NomePessoa(FaRESPONSAVEL_CARNE);
        if (FRESPONSAVEL_CARNE.isEmpty())
            FRESPONSAVEL_CARNE = GetDevedor();
    }
    return FRESPONSAVEL_CARNE;
}

// Looks up the TIPO_CARNE code, not the TIPO column that aTIPO returns. GetTipo_Carne describes
// the same code from the register's table, so the two texts can differ.
QString TobjAcordoCamposVinculados::GetTipo() const
{
    return TrazerElementoVetor(vt_Tipo_Carne.Textos(), FaTipo_Carne);
}

QString TobjAcordoCamposVinculados::GetTipo_Carne()
{
    if (FTipo_Carne.isEmpty()) {
        quMyQueryAux.Preparar(QStringLiteral("select DESCRICAO from KOLT_TIPO_CARNE where REFERENCIAL = :TIPO"));
        quMyQueryAux.Vincular(QStringLiteral("TIPO"), FaTipo_Carne);
        FTipo_Carne = quMyQueryAux.ValorUnico().toString();
    }
    return FTipo_Carne;
}

// ---- TobjAcordo

TobjAcordo::TobjAcordo(int numeroAcordo)
{
    // The carnê is checked first, so a missing number is reported as EobjAcordoGetAcordo. The
    // linked fields' own error can arise here only if the row disappears between the two reads.
    quMyQuery.Preparar(objac_SQLAcordo);
    quMyQuery.Vincular(QStringLiteral("NUMERO"), numeroAcordo);
    quMyQuery.Executar();
    if (!quMyQuery.Proximo())
        throw EobjAcordoGetAcordo(MensagemAcordoNaoExiste);
    AlimentarVo();
    FCamposVinculados = std::make_unique<TobjAcordoCamposVinculados>(numeroAcordo);
}

TobjAcordo::~TobjAcordo() = default;

// Copies the current row of quMyQuery into FCampos, with one helper per value type; each takes the
// column name and the setter as a member pointer, so a new column needs one line here and its name
// in objac_SQLAcordo.
void TobjAcordo::AlimentarVo()
{
    FCampos.SetReferencial(quMyQuery.Valor(QStringLiteral("REFERENCIAL")).toInt());
    const auto valor = [this](const char *coluna) { return quMyQuery.Valor(QString::fromLatin1(coluna)); };
    // As in the other three helpers, a null leaves the value object's default untouched instead of
    // writing 0 or an empty text.
    const auto inteiro = [&valor](const char *coluna, void (TvoAcordo::*definir)(int), TvoAcordo &vo) {
        const QVariant v = valor(coluna);
        if (!v.isNull())
            (vo.*definir)(v.toInt());
    };
    const auto dinheiro = [&valor](const char *coluna, void (TvoAcordo::*definir)(double), TvoAcordo &vo) {
        const QVariant v = valor(coluna);
        if (!v.isNull())
            (vo.*definir)(v.toDouble());
    };
    const auto texto = [&valor](const char *coluna, void (TvoAcordo::*definir)(const QString &), TvoAcordo &vo) {
        const QVariant v = valor(coluna);
        if (!v.isNull())
            (vo.*definir)(v.toString());
    };
    // A null date is skipped here, while TParcela writes an invalid date for it.
    const auto data = [&valor](const char *coluna, void (TvoAcordo::*definir)(const QDateTime &), TvoAcordo &vo) {
        const QVariant v = valor(coluna);
        if (!v.isNull())
            (vo.*definir)(v.toDateTime());
    };
    TvoAcordo &vo = FCampos;
    inteiro("REFERENCIAL_DADOS", &TvoAcordo::SetReferencial_Dados, vo);
    data("VENCIMENTO", &TvoAcordo::SetVencimento, vo);
    dinheiro("TOTAL", &TvoAcordo::SetTotal, vo);
    texto("COMPETENCIA", &TvoAcordo::Setcompetencia, vo);
    data("PAGTO", &TvoAcordo::SetPagto, vo);
    texto("TRIBUTO", &TvoAcordo::Settributo, vo);
    dinheiro("VLR_PAGO", &TvoAcordo::SetVLR_Pago, vo);
    inteiro("TIPO_CARNE", &TvoAcordo::SetTipo_Carne, vo);
    texto("COMPETENCIA_BASE", &TvoAcordo::SetCompetencia_Base, vo);
    inteiro("STATUS", &TvoAcordo::SetStatus, vo);
    dinheiro("DESCONTO", &TvoAcordo::SetDesconto, vo);
    dinheiro("DIF_PAGAMENTO", &TvoAcordo::SetDif_Pagamento, vo);
    inteiro("DEVEDOR", &TvoAcordo::SetDevedor, vo);
    inteiro("LOTE", &TvoAcordo::SetLote, vo);
    inteiro("POSICAO", &TvoAcordo::SetPosicao, vo);
    data("DT_ENTREGA", &TvoAcordo::SetDT_Entrega, vo);
    dinheiro("VALOR_UNF", &TvoAcordo::SetValor_UNF, vo);
    inteiro("REF_UNF", &TvoAcordo::SetRef_UNF, vo);
    inteiro("CASAS_DECIMAIS", &TvoAcordo::SetCasas_Decimais, vo);
    texto("AVISO", &TvoAcordo::SetAviso, vo);
    inteiro("RESPONSAVEL", &TvoAcordo::SetResponsavel, vo);
    dinheiro("DEDUCAO", &TvoAcordo::SetDeducao, vo);
    texto("TIPO", &TvoAcordo::SetTipo, vo);
    texto("PROCESSO", &TvoAcordo::Setprocesso, vo);
    inteiro("RESPONSAVEL_CARNE", &TvoAcordo::SetResponsavel_Carne, vo);
    inteiro("CARNE_ANTERIOR", &TvoAcordo::SetCarne_Anterior, vo);
    data("DATA_CRIACAO", &TvoAcordo::SetData_Criacao, vo);
    texto("TERMO", &TvoAcordo::SetTermo, vo);
}

const TKoltListaParcelas &TobjAcordo::GetListaParcelas()
{
    // Once read, the list is not refreshed: instalments changed later in the database appear only
    // in a new TobjAcordo. The returned reference lives as long as this object.
    if (FListaParcelas)
        return *FListaParcelas;
    // Filled in a local list and stored only when complete: if an instalment fails to load,
    // FListaParcelas stays empty and the next request starts over.
    auto lista = std::make_unique<TKoltListaParcelas>();
    quMyQueryAux.Preparar(objac_SQLListaParcelas);
    quMyQueryAux.Vincular(QStringLiteral("CARNE"), FCampos.Referencial());
    quMyQueryAux.Executar();
    // Each instalment runs its own select by key, so an agreement with 12 instalments costs 13
    // queries. One deleted after the list was opened raises EobjParcelaGetParcela.
    while (quMyQueryAux.Proximo())
        lista->Add(std::make_unique<TKoltParcela>(quMyQueryAux.Valor(QStringLiteral("REFERENCIAL")).toInt()));
    FListaParcelas = std::move(lista);
    return *FListaParcelas;
}

QString TobjAcordo::GetDescricaoStatusAcordo() const
{
    return vt_Status_Carne.Texto(FCampos.Status());
}
