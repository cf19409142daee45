/*
 * Searches the carnês of a module and changes their instalments: annulment, posting by hand,
 * cancelling or refunding a payment, reactivation, new dates and values, singly or by group. A
 * change typically asks for the process first, then opens a transaction, records the process,
 * locks and rewrites the row, brings the sibling instalments into line and updates the carnê.
 * Callers set the module and Referencial beforehand, plus the F fields that hold the new dates and
 * amounts. Leaving an operation without Confirmar undoes its unit, so an early return after the
 * transaction opens also drops the recorded process.
 */
#include "ManutCarne.h"

#include "Auditoria.h"
#include "BaixaParcela.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "Constantes.h"
#include "Dialeto.h"
#include "ExecucaoLote.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "ImprimirCarne.h"
#include "Info.h"
#include "Parametros.h"
#include "ProcessoOcorrencia.h"
#include "StatusCarne.h"
#include "TabelasCarne.h"

#include <QDateTime>
#include <QList>
#include <QTime>
#include <QVariant>

#include <utility>

namespace {

using manut_Valores = QList<std::pair<QString, QVariant>>;

// Motives of the occurrences of an instalment.
constexpr int manut_MotivoBaixa = 100;
// Total and partial refunds have separate motives; MotivoRestituicao picks one before the process
// dialog opens.
constexpr int manut_MotivoRestituicaoTotal = 101;
constexpr int manut_MotivoRestituicaoParcial = 102;
constexpr int manut_MotivoAnulacao = 103;
constexpr int manut_MotivoReativacao = 104;
constexpr int manut_MotivoCancelamento = 105;
// Shared by the changes of payment date, value and data, and also what AlterarGrupo falls back on
// for a type outside 0 to 3.
constexpr int manut_MotivoAlteracao = 106;

// Compared with Info.Modulo to decide whether the court costs follow a payment, and used in
// updateExecucaoTramitacao to choose the tables whatever FModulo holds.
const QString manut_Kolt = QStringLiteral("KOLT");
const QString manut_Sufixo = QStringLiteral(" (Manutenção de Carnês)");

// Drops the time of day. A null becomes an invalid QDate, which AlterarDados tests with isValid
// before it accepts a new payment date.
QDate manut_Data(const QVariant &valor)
{
    return ValorNulo(valor) ? QDate() : valor.toDateTime().date();
}

// Gives midnight of the day. An invalid date becomes a null that still carries the QDateTime type,
// so the statement binds a typed null.
QVariant manut_DataHora(const QDate &data)
{
    return data.isValid() ? QVariant(QDateTime(data, QTime(0, 0))) : QVariant(QMetaType(QMetaType::QDateTime));
}

// The amount paid has a different column name in the tables of some modules. Statements that touch
// it take the name from here, so a new table layout is handled in one place.
QString manut_ColunaPago(const TTabelasCarne &t)
{
    return t.Murv() ? QStringLiteral("VALOR_PAGTO") : QStringLiteral("VLR_PAGO");
}

// Status -1, used here for a missing or null status, and numbers past the end of vt_Status_Carne
// give an empty text instead of an index out of range.
QString manut_TextoStatusCarne(int status)
{
    return status >= 0 && status < vt_Status_Carne.Count() ? vt_Status_Carne.Texto(status) : QString();
}

// A name of the module's dictionary that a statement may use: not empty
// and not one of the marks of a missing column.
bool manut_NomeUtil(const QString &nome)
{
    return !nome.isEmpty() && nome != QLatin1String("FALTA") && nome != QLatin1String("NTEM");
}

} // namespace

// The comparison ignores case, so "kraz" also gives "IPTU"; another name comes back exactly as it
// was passed, with its case unchanged.
QString ModuloCarne(const QString &modulo)
{
    return modulo.toUpper() == QLatin1String("KRAZ") ? QStringLiteral("IPTU") : modulo;
}

// ---- TPesqCarne

TPesqCarne::TPesqCarne()
    : FHoje(ServerToday())
    , FQueryCarnes(std::make_unique<TConjuntoDados>(QStringLiteral("QueryCarnes")))
    , FQueryContas(std::make_unique<TConjuntoDados>(QStringLiteral("QueryContas")))
    , FQueryDividas(std::make_unique<TConjuntoDados>(QStringLiteral("QueryDividas")))
{
}

TPesqCarne::~TPesqCarne()
{
    FImpressao.reset();
    FQueryCarnes->Fechar();
    FQueryContas->Fechar();
}

// Switching the calculation on has to reach rows fetched while it was off, so an open, non-empty
// search is run again. Switching it off, or setting the value it already had, leaves the rows
// alone.
void TPesqCarne::DefinirCalcularMultaJuros(bool valor)
{
    const bool mudou = valor != FCalcularMultaJuros;
    FCalcularMultaJuros = valor;
    if (!mudou || !valor || !FQueryCarnes->Ativo() || FQueryCarnes->Quantidade() == 0)
        return;
    // A negative index means the query has no Juros field, so it is tested before the value is
    // read. A Juros already filled in the current row shows that the rows were computed, and no
    // new search is made.
    if (FQueryCarnes->IndiceCampo(QStringLiteral("Juros")) < 0
        || !ValorNulo(FQueryCarnes->Valor(QStringLiteral("Juros"))))
        return;
    try {
        Refresh();
    } catch (const EKoltErro &) {
        // The rows stay as they were; the next search computes them.
    }
}

// The dictionary is loaded once, while Tabela_Carnes is still empty, and must come before the
// queries are prepared. Later calls find both steps done.
void TPesqCarne::Pesquisar()
{
    if (FDicInfo.Tabela_Carnes.isEmpty())
        FDicInfo = DicCamposLink(FModulo);
    if (!Preparado) {
        PrepararQueryCarnes();
        PrepararQueryContas();
        // Set after both preparations: if one of them throws, the flag stays false and the next
        // search prepares again.
        Preparado = true;
    }
}

// Closing the query loses the current row, so its marker is taken first. After reopening, the
// marker is checked because the row may have left the result; in that case the cursor stays where
// Abrir put it.
void TPesqCarne::Refresh()
{
    const TMarcador marcador = FQueryCarnes->Ativo() ? FQueryCarnes->Marcador() : TMarcador();
    FQueryCarnes->Fechar();
    FQueryCarnes->Abrir();
    if (!marcador.isEmpty() && FQueryCarnes->MarcadorValido(marcador))
        FQueryCarnes->IrParaMarcador(marcador);
}

// The order of the tests matters: an open query, a current row and an existing "parcela" field are
// each needed before the value may be read. A search that lists carnês without instalments answers
// false through the missing field or a null value.
bool TPesqCarne::ContemParcelas() const
{
    return FQueryCarnes->Ativo() && FQueryCarnes->Linha() >= 0
           && FQueryCarnes->IndiceCampo(QStringLiteral("parcela")) >= 0
           && !ValorNulo(FQueryCarnes->Valor(QStringLiteral("parcela")));
}

// The printing object is created on first use and kept, but grid, accounts flag and module are
// copied into it on each call, so changes made between two prints reach it. The reference is valid
// while this object lives.
IImprimirCarne &TPesqCarne::Impressao()
{
    if (!FImpressao)
        FImpressao = CriarImprimirCarne(FModulo);
    FImpressao->DxDBGrid = DxDBGrid;
    FImpressao->ComContas = ComContas;
    FImpressao->DefinirModulo(FModulo);
    return *FImpressao;
}

// ---- TManutCarne

int TManutCarne::Status() const
{
    const TTabelasCarne t = TabelasCarne(FModulo);
    const QVariant status =
        ValorUnicoSQL(AliasPadrao, QStringLiteral("select STATUS from %1 where REFERENCIAL = :CARNE").arg(t.Carnes),
                      {{QStringLiteral("CARNE"), Referencial}});
    // Both a carnê that is not found and a null STATUS give -1, which keeps them apart from the
    // real status 0.
    return ValorNulo(status) ? -1 : status.toInt();
}

QString TManutCarne::StatusStr() const
{
    return manut_TextoStatusCarne(Status());
}

bool TManutCarne::Verificar(int motivo)
{
    // Status 7, 8, 9 or 11 closes the carnê to changes, and the exception comes before the process
    // is written. A carnê that is not found has status -1 and passes this test.
    const int status = Status();
    if (status == 7 || status == 8 || status == 9 || status == 11)
        throw ECarneStatusInvalido(QStringLiteral("O status do carnê não pode ser alterado. Status ")
                                   + manut_TextoStatusCarne(status));
    return GravarProcesso(FModulo, Referencial, motivo, Processo, QString());
}

// ---- TManutParcela: reading

TManutParcela::TManutParcela()
    : FOcorrencia(false, false, -1, manut_Kolt, QString(), QString())
{
}

TManutParcela::~TManutParcela() = default;

// Takes one snapshot of the instalment and the status of its carnê. With travar the rows are
// locked, carnê before instalment, which has a use only inside an open transaction because the
// locks end with it. Write steps use the locked form; the getters and the checks made ahead of a
// dialog use the plain one.
TManutParcela::TLida TManutParcela::Ler(bool travar) const
{
    const TTabelasCarne t = TabelasCarne(FModulo);
    TLida lida;
    if (travar) {
        // The carnê first, found through the instalment, as the posting
        // locks it: changes of one carnê wait for each other.
        TConsulta carne(AliasPadrao);
        carne.Preparar(QStringLiteral("select STATUS from %1 where REFERENCIAL = (select %2 from %3 where REFERENCIAL = :PARCELA)")
                           .arg(t.Carnes, t.LigacaoCarne, t.Parcelas)
                       + TDialeto::DaConexao(AliasPadrao).TravaLinha());
        carne.Vincular(QStringLiteral("PARCELA"), Referencial);
        carne.Executar();
        if (carne.Proximo())
            lida.StatusCarne = ValorNulo(carne.Valor(0)) ? -1 : carne.Valor(0).toInt();
        // The values are picked by position below, so this column list and the indexes passed to
        // at() must change together.
        const auto linha = TravarLinha(AliasPadrao, t.Parcelas,
                                       {t.LigacaoCarne, QStringLiteral("PARCELA"), QStringLiteral("STATUS"),
                                        QStringLiteral("VENCIMENTO"), QStringLiteral("DATA_PAGTO"),
                                        QStringLiteral("VALOR"), manut_ColunaPago(t)},
                                       {{QStringLiteral("REFERENCIAL"), Referencial}});
        if (!linha)
            return lida;
        lida.Existe = true;
        lida.Carne = InteiroOuZero(linha->at(0));
        lida.Numero = InteiroOuZero(linha->at(1));
        lida.Status = ValorNulo(linha->at(2)) ? -1 : linha->at(2).toInt();
        lida.Vencimento = manut_Data(linha->at(3));
        lida.DataPagto = manut_Data(linha->at(4));
        lida.Valor = NumeroOuZero(linha->at(5));
        lida.VlrPago = NumeroOuZero(linha->at(6));
        return lida;
    }
    TConsulta consulta(AliasPadrao);
    // The left join keeps an instalment whose carnê is missing; its carnê status then reads as -1.
    // The column order must match the indexes used below.
    consulta.Preparar(QStringLiteral("select P.%1, P.PARCELA, P.STATUS, P.VENCIMENTO, P.DATA_PAGTO, P.VALOR, P.%2, C.STATUS "
                                     "from %3 P left join %4 C on C.REFERENCIAL = P.%1 where P.REFERENCIAL = :PARCELA")
                          .arg(t.LigacaoCarne, manut_ColunaPago(t), t.Parcelas, t.Carnes));
    consulta.Vincular(QStringLiteral("PARCELA"), Referencial);
    consulta.Executar();
    if (!consulta.Proximo())
        return lida;
    lida.Existe = true;
    lida.Carne = InteiroOuZero(consulta.Valor(0));
    lida.Numero = InteiroOuZero(consulta.Valor(1));
    lida.Status = ValorNulo(consulta.Valor(2)) ? -1 : consulta.Valor(2).toInt();
    lida.Vencimento = manut_Data(consulta.Valor(3));
    lida.DataPagto = manut_Data(consulta.Valor(4));
    lida.Valor = NumeroOuZero(consulta.Valor(5));
    lida.VlrPago = NumeroOuZero(consulta.Valor(6));
    lida.StatusCarne = ValorNulo(consulta.Valor(7)) ? -1 : consulta.Valor(7).toInt();
    return lida;
}

// These getters each run their own query. Code that needs several values takes one TLida instead,
// which saves round trips and makes the values come from the same reading of the row.
QDate TManutParcela::DataPagamento() const { return Ler(false).DataPagto; }
QDate TManutParcela::DataVencimento() const { return Ler(false).Vencimento; }
double TManutParcela::ValorPago() const { return Ler(false).VlrPago; }
double TManutParcela::ValorParcela() const { return Ler(false).Valor; }
int TManutParcela::Parcela() const { return Ler(false).Numero; }
int TManutParcela::ReferencialCarne() const { return Ler(false).Carne; }
int TManutParcela::StatusParcela() const { return Ler(false).Status; }
int TManutParcela::StatusCarne() const { return Ler(false).StatusCarne; }

// PARCELA 0 marks the single payment, so 0 gives "Única" while 3 gives "3".
QString TManutParcela::DescParcela() const
{
    const int numero = Parcela();
    return numero == 0 ? QStringLiteral("Única") : QString::number(numero);
}

// Inner join: the result is 0 when the instalment or its carnê is missing, or when
// REFERENCIAL_DADOS is null.
int TManutParcela::ReferencialBase() const
{
    const TTabelasCarne t = TabelasCarne(FModulo);
    return InteiroOuZero(
        ValorUnicoSQL(AliasPadrao,
                      QStringLiteral("select C.REFERENCIAL_DADOS from %1 P join %2 C on C.REFERENCIAL = P.%3 "
                                     "where P.REFERENCIAL = :PARCELA")
                          .arg(t.Parcelas, t.Carnes, t.LigacaoCarne),
                      {{QStringLiteral("PARCELA"), Referencial}}));
}

// The range is checked first, so DescStatusParc is not asked about -1 or a number beyond the
// table; those give an empty text.
QString TManutParcela::StatusParcelaStr() const
{
    const int status = StatusParcela();
    return status >= 0 && status < vt_Status_Parcela.Count() ? DescStatusParc(Referencial, status) : QString();
}

QString TManutParcela::StatusCarneStr() const
{
    return manut_TextoStatusCarne(StatusCarne());
}

// Joins the instalments table to itself to find instalment 0 of the same carnê. When Referencial
// is itself the single payment, the join matches that row too. A carnê with no single payment, or
// one whose status is null, gives -1.
int TManutParcela::StatusUnica() const
{
    const TTabelasCarne t = TabelasCarne(FModulo);
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select U.STATUS from %1 P join %1 U on U.%2 = P.%2 and U.PARCELA = 0 "
                                     "where P.REFERENCIAL = :PARCELA")
                          .arg(t.Parcelas, t.LigacaoCarne));
    consulta.Vincular(QStringLiteral("PARCELA"), Referencial);
    consulta.Executar();
    // A carnê with two single payments answers with the first.
    return consulta.Proximo() && !ValorNulo(consulta.Valor(0)) ? consulta.Valor(0).toInt() : -1;
}

int TManutParcela::Aviso() const
{
    const TTabelasCarne t = TabelasCarne(FModulo);
    return InteiroOuZero(ValorUnicoSQL(AliasPadrao,
                                       QStringLiteral("select C.AVISO from %1 P join %2 C on C.REFERENCIAL = P.%3 "
                                                      "where P.REFERENCIAL = :PARCELA")
                                           .arg(t.Parcelas, t.Carnes, t.LigacaoCarne),
                                       {{QStringLiteral("PARCELA"), Referencial}}));
}

// Table and field names cannot be bound as parameters, so they go into the text through NomeSQL,
// while the key is bound. If the dictionary lacks one of the three names, the answer is an empty
// text and no query is made.
QString TManutParcela::Inscricao() const
{
    const TDicInfo dic = DicCamposLink(FModulo);
    if (!manut_NomeUtil(dic.Tabela_Dados) || !manut_NomeUtil(dic.Campo_Ident) || !manut_NomeUtil(dic.Campo_Principal_Link))
        return QString();
    const TTabelasCarne t = TabelasCarne(FModulo);
    const QVariant valor = ValorUnicoSQL(
        AliasPadrao,
        QStringLiteral(
            "select A.%1 from %2 P join %3 C on C.REFERENCIAL = P.%4 join %5 A on A.%6 = C.REFERENCIAL_DADOS "
            "where P.REFERENCIAL = :PARCELA")
            .arg(NomeSQL(dic.Campo_Ident), t.Parcelas, t.Carnes, t.LigacaoCarne, NomeSQL(dic.Tabela_Dados),
                 NomeSQL(dic.Campo_Principal_Link)),
        {{QStringLiteral("PARCELA"), Referencial}});
    return ValorNulo(valor) ? QString() : valor.toString().trimmed();
}

// Falls back on the field name itself when the dictionary table has no description or a blank one,
// so the audit text still names the field. Both sides are compared in upper case.
QString TManutParcela::DescCampoIdent() const
{
    const TDicInfo dic = DicCamposLink(FModulo);
    if (!manut_NomeUtil(dic.Campo_Ident))
        return QString();
    const QVariant descricao = ValorUnicoSQL(AliasPadrao,
                                             QStringLiteral("select DESCRICAO_CAMPO from UVE_DICIONARIO_DADOS where "
                                                            "upper(TABELA) = :TABELA and upper(NOME_CAMPO) = :CAMPO"),
                                             {{QStringLiteral("TABELA"), dic.Tabela_Principal.toUpper()},
                                              {QStringLiteral("CAMPO"), dic.Campo_Ident.toUpper()}});
    const QString texto = ValorNulo(descricao) ? QString() : descricao.toString().trimmed();
    return texto.isEmpty() ? dic.Campo_Ident : texto;
}

// ---- TManutParcela: checks

void TManutParcela::VerificarParcela(int ATipo) const
{
    // The carnê is judged before the instalment, whatever ATipo is. Status 8 passes here although
    // TManutCarne::Verificar refuses it.
    const TLida lida = Ler(false);
    if (lida.StatusCarne == 7 || lida.StatusCarne == 9 || lida.StatusCarne == 11)
        throw ECarneStatusInvalido(QStringLiteral("Operação cancelada, status do carnê: ")
                                   + manut_TextoStatusCarne(lida.StatusCarne));
    const int s = lida.Status;
    bool recusa = false;
    // Type 0 lets through 0, 1, 4, 5 and 12; type 1 lets through 0, 1, 2 and 11. An instalment
    // with status 4 therefore passes type 0 and is refused by type 1. Another ATipo leaves just
    // the carnê check.
    if (ATipo == 0)
        recusa = s == 2 || s == 3 || (s >= 6 && s <= 11);
    else if (ATipo == 1)
        recusa = (s >= 3 && s <= 10) || s == 12;
    if (recusa)
        throw EParcelaStatusInvalido(QStringLiteral("Operação cancelada, status da parcela: ") + StatusParcelaStr());
}

// Decides whether the action goes on and whether a process will be recorded with it. The
// operations call it before opening their transaction, so no row stays locked while the clerk
// answers the dialog.
TManutParcela::TDecisaoProcesso TManutParcela::PerguntarProcesso(int motivo)
{
    FOcorrencia.LimparOcorrencia();
    FOcorrencia.Assunto = motivo;
    FOcorrencia.Modulo = FModulo;
    FOcorrencia.Obrigatorio = false;
    // The parameter named by Processo sets the rule: "1" goes on without a dialog, "0" demands a
    // process, "2" offers one. With Processo empty, or no value stored, the strict "0" applies; an
    // unknown value stops the action.
    const QString valor = Processo.isEmpty()
                              ? QStringLiteral("0")
                              : ParametroValor(Processo, Info.Modulo, QStringLiteral("0")).toString().trimmed();
    if (valor == QLatin1String("1"))
        return TDecisaoProcesso::Seguir;
    if (valor == QLatin1String("0")) {
        FOcorrencia.Obrigatorio = true;
        FOcorrencia.VerificarProcesso = true;
        return FOcorrencia.IniciarOcorrencia() ? TDecisaoProcesso::SeguirComProcesso : TDecisaoProcesso::Parar;
    }
    if (valor == QLatin1String("2")) {
        FOcorrencia.VerificarProcesso = false;
        // Cancelar stops the action even where the process is optional.
        if (!FOcorrencia.IniciarOcorrencia())
            return TDecisaoProcesso::Parar;
        // An optional dialog left without a process records nothing.
        const QString processo = FOcorrencia.InfoOcorrencia.Processo;
        // The slash belongs to the input format, so a field holding just "/" and blanks counts as
        // empty: the action goes on with no process recorded.
        return QString(processo).remove(u'/').trimmed().isEmpty() ? TDecisaoProcesso::Seguir
                                                                 : TDecisaoProcesso::SeguirComProcesso;
    }
    return TDecisaoProcesso::Parar;
}

// Returns true when there is nothing to record, so callers can treat false as a failed recording.
// The group operations pass verificar as true until one instalment has gone through, so the same
// process is not checked again for the others.
bool TManutParcela::GravarProcessoParcela(TDecisaoProcesso decisao, bool verificar)
{
    if (decisao != TDecisaoProcesso::SeguirComProcesso)
        return true;
    FOcorrencia.VerificarProcesso = FOcorrencia.Obrigatorio && verificar;
    return FOcorrencia.SalvarOcorrencia(Referencial);
}

// ---- TManutParcela: the write steps

QString TManutParcela::TextoAuditoria(const QString &acao) const
{
    // Reads instalment number, notice and registration from the tables through Referencial, so
    // that member must already point to the instalment being written about.
    return AuditoriaForm + acao + DescParcela() + QStringLiteral(" | Ref. ") + QString::number(Referencial)
           + QStringLiteral(" | Aviso ") + QString::number(Aviso()) + QStringLiteral(" | ") + DescCampoIdent()
           + u' ' + Inscricao() + manut_Sufixo;
}

void TManutParcela::Auditar(const QString &acao)
{
    TAuditoria auditor;
    // The text is cut at 255 characters. The suffix stands last, so a long description loses that
    // part first.
    auditor.Auditar(TextoAuditoria(acao).left(255));
}

void TManutParcela::EscreverAnulacao()
{
    const TTabelasCarne t = TabelasCarne(FModulo);
    // The values are not used; the call is made for its locks, which hold other changes of this
    // carnê back until the transaction ends.
    Ler(true);
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("update %1 set %2 = null, DATA_PAGTO = null, STATUS = 2 where REFERENCIAL = :PARCELA")
                          .arg(t.Parcelas, manut_ColunaPago(t)));
    consulta.Vincular(QStringLiteral("PARCELA"), Referencial);
    consulta.ExecutarUmaLinha();
    Auditar(QStringLiteral("Anulou parcela "));
}

// Works out the status an instalment returns to when its payment is cancelled. With instalment 3
// and a paid single payment, pagas is 1 and the result is 9; for the single payment with regular
// ones paid it is 10; with nothing paid on the other side it is 0.
int TManutParcela::StatusCancelamento(bool grupo)
{
    const TTabelasCarne t = TabelasCarne(FModulo);
    const TLida lida = Ler(true);
    // Paid instalments of the other kind: the single payment for a regular
    // one, the regular ones for the single payment.
    const QString outra = lida.Numero > 0 ? QStringLiteral("P.PARCELA = 0") : QStringLiteral("P.PARCELA > 0");
    const int pagas = InteiroOuZero(
        ValorUnicoSQL(AliasPadrao,
                      QStringLiteral("select count(*) from %1 P where P.%2 = :CARNE and P.STATUS in (4,5,6,12) and %3")
                          .arg(t.Parcelas, t.LigacaoCarne, outra),
                      {{QStringLiteral("CARNE"), lida.Carne}}));
    int status = 0;
    if (pagas > 0)
        status = lida.Numero > 0 ? 9 : 10;
    // In a group the carnê status and the instalment's own status 12 are left out of the choice.
    if (grupo)
        return status;
    // The later test wins: a carnê with status 12 gives 13, but an instalment that itself has
    // status 12 ends with 11 even in such a carnê.
    if (lida.StatusCarne == 12)
        status = 13;
    if (lida.Status == 12)
        status = 11;
    return status;
}

void TManutParcela::EscreverCancelamento(int status)
{
    const TTabelasCarne t = TabelasCarne(FModulo);
    const TLida lida = Ler(true);
    // The single payment is looked up again under the lock. If it has status 4 or 5, a regular
    // instalment gets 9 whatever status the caller worked out, including 11 or 13.
    const int unica = StatusUnica();
    if (lida.Numero > 0 && (unica == 4 || unica == 5))
        status = 9;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("update %1 set %2 = 0, DATA_PAGTO = null, STATUS = :STATUS where REFERENCIAL = :PARCELA")
                          .arg(t.Parcelas, manut_ColunaPago(t)));
    consulta.Vincular(QStringLiteral("STATUS"), status);
    consulta.Vincular(QStringLiteral("PARCELA"), Referencial);
    consulta.ExecutarUmaLinha();
    Auditar(QStringLiteral("Cancelou pagamento da parcela "));
}

// Puts the instalment back to status 0 with 0 as amount paid, whereas annulment leaves a null
// amount and status 2.
void TManutParcela::EscreverReativacao()
{
    const TTabelasCarne t = TabelasCarne(FModulo);
    Ler(true);
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("update %1 set %2 = 0, DATA_PAGTO = null, STATUS = 0 where REFERENCIAL = :PARCELA")
                          .arg(t.Parcelas, manut_ColunaPago(t)));
    consulta.Vincular(QStringLiteral("PARCELA"), Referencial);
    consulta.ExecutarUmaLinha();
    Auditar(QStringLiteral("Reativou parcela "));
}

// In a refund FValorPago holds the amount to give back. With 150.00 paid, 150.00 gives the total
// motive and 40.00 the partial one. An amount above the payment also gets the total motive here;
// EscreverRestituicao refuses it later.
int TManutParcela::MotivoRestituicao() const
{
    return FValorPago >= ValorPago() ? manut_MotivoRestituicaoTotal : manut_MotivoRestituicaoParcial;
}

// A total refund clears date and amount and chooses a new status; a partial one keeps the date and
// status 4 and stores what is left. With 150.00 paid and 40.00 returned, the row keeps 110.00.
void TManutParcela::EscreverRestituicao()
{
    const TTabelasCarne t = TabelasCarne(FModulo);
    const TLida lida = Ler(true);
    // Both amounts are rounded to two places before they are compared; without that, a tiny binary
    // difference could turn a total refund into a partial one or refuse a valid amount.
    const double pago = RoundDec(lida.VlrPago, 2);
    const double restituido = RoundDec(FValorPago, 2);
    if (restituido > pago)
        throw EValorRestituicaoInvalido(QStringLiteral("Valor para restituição deve ser menor ou igual ao valor pago"));
    const bool total = restituido == pago;
    TConsulta consulta(AliasPadrao);
    if (total) {
        int status = 0;
        // The carnê decides first: 6 gives 8 and 12 gives 13. Otherwise the single payment gets 10
        // if a regular instalment has status 4 or 5, and 0 if none has.
        if (lida.StatusCarne == 6)
            status = 8;
        else if (lida.StatusCarne == 12)
            status = 13;
        else if (lida.Numero == 0) {
            const int pagas = InteiroOuZero(ValorUnicoSQL(
                AliasPadrao,
                QStringLiteral("select count(*) from %1 where %2 = :CARNE and STATUS in (4,5) and PARCELA <> 0")
                    .arg(t.Parcelas, t.LigacaoCarne),
                {{QStringLiteral("CARNE"), lida.Carne}}));
            status = pagas > 0 ? 10 : 0;
        }
        // This test comes last and overrides the choice above: a regular instalment whose single
        // payment has status 4 or 5 goes to 9, even in a carnê with status 6 or 12.
        const int unica = StatusUnica();
        if (lida.Numero > 0 && (unica == 4 || unica == 5))
            status = 9;
        consulta.Preparar(QStringLiteral("update %1 set DATA_PAGTO = null, %2 = 0, STATUS = :STATUS where REFERENCIAL = :PARCELA")
                              .arg(t.Parcelas, manut_ColunaPago(t)));
        consulta.Vincular(QStringLiteral("STATUS"), status);
    } else {
        consulta.Preparar(QStringLiteral("update %1 set %2 = :VALOR, STATUS = 4 where REFERENCIAL = :PARCELA")
                              .arg(t.Parcelas, manut_ColunaPago(t)));
        consulta.Vincular(QStringLiteral("VALOR"), RoundDec(pago - restituido, 2));
    }
    consulta.Vincular(QStringLiteral("PARCELA"), Referencial);
    consulta.ExecutarUmaLinha();
    Auditar(total ? QStringLiteral("Restituição total do pagamento da parcela ")
                  : QStringLiteral("Restituição parcial do pagamento da parcela "));
}

// The posting by hand, as its own nested unit: false, with nothing of it
// kept, when it is refused or fails.
bool TManutParcela::PassoBaixa(bool exigirDireito)
{
    try {
        TTransacao passo(AliasPadrao);
        const TLida lida = Ler(true);
        if (!lida.Existe)
            return false;
        // A carnê with status 8 or an instalment with status 11 is posted with status 12, other
        // cases with 4. The BaixaPosDivida right is asked for just when exigirDireito is set, so a
        // change of payment date goes through without it.
        const bool aposDivida = lida.StatusCarne == 8 || lida.Status == 11;
        if (aposDivida && exigirDireito && !BaixaPosDivida)
            return false;
        // Date and amount come from FDataPagamento and FValorPago, so a caller that only means to
        // move the date must still have the amount set.
        BaixarParcela(FModulo, Referencial, FDataPagamento, FValorPago, aposDivida ? 12 : 4, QString(), -1, -1);
        Auditar(exigirDireito ? QStringLiteral("Baixa Manual da parcela ")
                              : QStringLiteral("Alteração da data de pagamento da parcela "));
        passo.Confirmar();
        return true;
    } catch (const EBancoDados &erro) {
        // A lost connection is passed on, since later statements would fail as well; other
        // database errors count as a refusal of this instalment.
        if (erro.Tipo() == EBancoDados::TTipo::ConexaoPerdida)
            throw;
        return false;
    } catch (const EKoltErro &) {
        return false;
    }
}

// Brings the single payment and the regular instalments of one carnê into line after a change. A
// paid single payment blocks the regular ones with status 9, and an open one releases them to 0.
// Starting from a regular instalment, just the first step below applies.
void TManutParcela::Consistencia()
{
    const TTabelasCarne t = TabelasCarne(FModulo);
    const TLida lida = Ler(false);
    if (!lida.Existe)
        return;
    const manut_Valores carne{{QStringLiteral("CARNE"), lida.Carne}};
    // When RestTotal answers true, the single payment is released from 10 to 0.
    if (RestTotal(lida.Carne, FModulo))
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update %1 set STATUS = 0 where %2 = :CARNE and STATUS = 10 and PARCELA = 0")
                        .arg(t.Parcelas, t.LigacaoCarne),
                    carne);
    if (lida.Numero != 0)
        return;
    // Read again because the update above may just have changed this row from 10 to 0, and lida
    // still holds the old value.
    const int status = StatusParcela();
    if (status == 0 || status == 3 || status == 7 || status == 10)
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update %1 set STATUS = 0 where %2 = :CARNE and PARCELA > 0 and STATUS = 9")
                        .arg(t.Parcelas, t.LigacaoCarne),
                    carne);
    else if (status == 4 || status == 5)
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update %1 set STATUS = 9 where %2 = :CARNE and PARCELA > 0 and STATUS not in (4,5)")
                        .arg(t.Parcelas, t.LigacaoCarne),
                    carne);
}

void TManutParcela::AtualizarCarne()
{
    // Carnês with status 6 or 12 are left as they are, so their status is not worked out again
    // from the instalments.
    const TLida lida = Ler(false);
    if (!lida.Existe || lida.StatusCarne == 6 || lida.StatusCarne == 12)
        return;
    UpdateCarne(lida.Carne, true, true, FModulo, false);
}

// Marks the court costs of a carnê's executions as paid or unpaid in FRACAO_PAGA, with "S" giving
// 1 and other text giving 0. It reads the carnê status from the table, so the operations call it
// after AtualizarCarne and inside their own transaction.
void TManutParcela::updateExecucaoTramitacao(int carne, int Parcela, const QString &Pago, int execucao)
{
    const TTabelasCarne t = TabelasCarne(manut_Kolt);
    TConsulta leitura(AliasPadrao);
    leitura.Preparar(QStringLiteral("select TIPO_CARNE, STATUS, DATA_CRIACAO, TRAM, CARNE_ANTERIOR from %1 where REFERENCIAL = :CARNE")
                         .arg(t.Carnes));
    leitura.Vincular(QStringLiteral("CARNE"), carne);
    leitura.Executar();
    if (!leitura.Proximo())
        return;
    const int tipo = InteiroOuZero(leitura.Valor(0));
    const int status = InteiroOuZero(leitura.Valor(1));
    const QVariant criacao = leitura.Valor(2);
    const int tram = InteiroOuZero(leitura.Valor(3));
    const int anterior = InteiroOuZero(leitura.Valor(4));
    const bool pago = Pago == QLatin1String("S");
    // The carnê must agree with the direction of the change: status 10 with "S", or status 1 or 2
    // without it. Status 10 with "N" does not agree.
    const bool statusConfere = (status == 10 && pago) || ((status == 1 || status == 2) && !pago);

    bool atualizar = false;
    // Type 7 depends on that agreement alone. With TRAM 2 the first instalment decides, whatever
    // the status; with TRAM 3 the status must agree and the given execution must belong to this
    // carnê. Other combinations change nothing.
    if (tipo == 7)
        atualizar = statusConfere;
    else if (tram == 2)
        atualizar = Parcela == 1;
    else if (tram == 3 && statusConfere)
        atualizar = InteiroOuZero(
                        ValorUnicoSQL(AliasPadrao,
                                      QStringLiteral("select count(*) from KOLT_EXECUCAO where ID_EXECUCAO = :EXECUCAO "
                                                     "and ID_CARNE = :CARNE"),
                                      {{QStringLiteral("EXECUCAO"), execucao}, {QStringLiteral("CARNE"), carne}})) > 0;
    // The creation date limits which costs are updated; compared with a null date the condition
    // would match no row.
    if (!atualizar || ValorNulo(criacao))
        return;

    TTransacao unidade(AliasPadrao);
    // Below TRAM 2 the costs belong to the executions of the carnê it replaced.
    const int carneExecucoes = tram < 2 ? anterior : carne;
    // Costs entered after the carnê was created are not part of it and keep their mark. Example: a
    // type 7 carnê with TRAM 1 and CARNE_ANTERIOR 50 updates the costs of the executions of carnê
    // 50.
    ExecutarSQL(
        AliasPadrao,
        QStringLiteral("update KOLT_EXECUCAO_TRAMITACAO set FRACAO_PAGA = :FRACAO where DT_LANCAMENTO <= :CRIACAO "
                       "and ID_EXECUCAO in (select ID_EXECUCAO from KOLT_EXECUCAO where ID_CARNE = :CARNE)"),
        {{QStringLiteral("FRACAO"), pago ? 1 : 0},
         {QStringLiteral("CRIACAO"), criacao},
         {QStringLiteral("CARNE"), carneExecucoes}});
    unidade.Confirmar();
}

// ---- TManutParcela: the operations

bool TManutParcela::Anular()
{
    // The dialog runs before the transaction opens. If the clerk stops it or the process is not
    // recorded, the instalment is left alone and the method returns false, but AtualizarCarne
    // still runs and is committed.
    const TDecisaoProcesso decisao = PerguntarProcesso(manut_MotivoAnulacao);
    TTransacao unidade(AliasPadrao);
    bool feito = false;
    if (decisao != TDecisaoProcesso::Parar && GravarProcessoParcela(decisao, true)) {
        try {
            TTransacao passo(AliasPadrao);
            EscreverAnulacao();
            passo.Confirmar();
        } catch (const EKoltErro &) {
            // The specific error replaces the cause and leaves the method before Confirmar, so the
            // process recorded above is undone with the outer unit.
            throw EAnularParcela(QStringLiteral("Erro ao anular parcela de referencial ") + QString::number(Referencial));
        }
        Consistencia();
        feito = true;
    }
    AtualizarCarne();
    unidade.Confirmar();
    return feito;
}

bool TManutParcela::Baixar()
{
    const TDecisaoProcesso decisao = PerguntarProcesso(manut_MotivoBaixa);
    TTransacao unidade(AliasPadrao);
    bool feito = false;
    if (decisao != TDecisaoProcesso::Parar) {
        // The posting goes on whatever the recording of the process gave.
        GravarProcessoParcela(decisao, true);
        feito = PassoBaixa(true);
    }
    AtualizarCarne();
    if (Info.Modulo == manut_Kolt)
        updateExecucaoTramitacao(RefCarne, ParcelaAcordo, QStringLiteral("S"), idExecucao);
    unidade.Confirmar();
    return feito;
}

// Each instalment is an item of a batch inside the group's unit: posted
// with its process, or refused whole (posting and process undone) and
// listed in LogGrupo and RecusasGrupo; a lost connection ends the group.
bool TManutParcela::BaixarGrupo()
{
    LogGrupo.clear();
    RecusasGrupo.clear();
    // Copied and cleared before the dialog, so the list is empty afterwards even when the clerk
    // stops the action; the caller fills it again for another try.
    const QStringList referencias = Referenciais;
    Referenciais.clear();
    const TDecisaoProcesso decisao = PerguntarProcesso(manut_MotivoBaixa);
    if (decisao == TDecisaoProcesso::Parar)
        return false;
    TTransacao unidade(AliasPadrao);
    bool primeira = true;
    TExecucaoLote lote(AliasPadrao, nullptr);
    lote.Executar(
        int(referencias.size()), QString(), [&](int indice) { return referencias.at(indice); },
        [&](int indice) {
            // The helpers called below work on this member, so it is set before them. After the
            // batch it still holds the last instalment tried.
            Referencial = referencias.at(indice).toInt();
            if (!PassoBaixa(true))
                throw ERecusa(QStringLiteral("Baixa"),
                              QStringLiteral("A parcela de referencial %1 não pôde ser baixada.").arg(Referencial));
            // The posting step has already confirmed its own nested unit at this point; raising
            // the refusal makes the batch undo the whole item, so no posting stays without its
            // process.
            if (!GravarProcessoParcela(decisao, primeira))
                throw ERecusa(QStringLiteral("Baixa"),
                              QStringLiteral("Processo não gravado para a parcela de referencial %1.").arg(Referencial));
            // Reached when an item has passed both steps. If the first instalment is refused, the
            // next one still has its process verified.
            primeira = false;
        });
    RecusasGrupo = lote.Recusas();
    for (const TRecusaLote &recusa : std::as_const(RecusasGrupo))
        LogGrupo.append(recusa.Item);
    // Works on Referencial as the batch left it, that is, on the carnê of the last instalment
    // tried.
    AtualizarCarne();
    // The court costs follow the carnê of the last instalment, an
    // agreement carnê when the group is of this program's module.
    if (Info.Modulo == manut_Kolt && FModulo == manut_Kolt)
        updateExecucaoTramitacao(ReferencialCarne(), Parcela(), QStringLiteral("S"), idExecucao);
    unidade.Confirmar();
    return true;
}

bool TManutParcela::CancelarPagamento()
{
    const TDecisaoProcesso decisao = PerguntarProcesso(manut_MotivoCancelamento);
    TTransacao unidade(AliasPadrao);
    bool feito = false;
    if (decisao != TDecisaoProcesso::Parar && GravarProcessoParcela(decisao, true)) {
        try {
            TTransacao passo(AliasPadrao);
            // The status is worked out before the row is rewritten, because the choice depends on
            // the old status 12. Both calls share the nested step, so the lock taken by the first
            // still holds for the second.
            EscreverCancelamento(StatusCancelamento(false));
            passo.Confirmar();
        } catch (const EKoltErro &) {
            throw ECancelarPagamento(QStringLiteral("Erro ao cancelar pagamento da parcela de referencial ")
                                     + QString::number(Referencial));
        }
        Consistencia();
        feito = true;
    }
    AtualizarCarne();
    if (Info.Modulo == manut_Kolt)
        updateExecucaoTramitacao(RefCarne, ParcelaAcordo, QStringLiteral("N"), idExecucao);
    unidade.Confirmar();
    return feito;
}

bool TManutParcela::ReativarParcela()
{
    const TDecisaoProcesso decisao = PerguntarProcesso(manut_MotivoReativacao);
    TTransacao unidade(AliasPadrao);
    bool feito = false;
    if (decisao != TDecisaoProcesso::Parar && GravarProcessoParcela(decisao, true)) {
        // No nested step and no translation here: an error reaches the caller as it was raised and
        // undoes the unit.
        EscreverReativacao();
        Consistencia();
        feito = true;
    }
    AtualizarCarne();
    unidade.Confirmar();
    return feito;
}

bool TManutParcela::RestituirPagamento()
{
    // The motive depends on the amount still stored in the row, so it is chosen before anything is
    // written.
    const TDecisaoProcesso decisao = PerguntarProcesso(MotivoRestituicao());
    TTransacao unidade(AliasPadrao);
    bool feito = false;
    if (decisao != TDecisaoProcesso::Parar && GravarProcessoParcela(decisao, true)) {
        try {
            TTransacao passo(AliasPadrao);
            EscreverRestituicao();
            // An amount above the payment keeps its own exception and message. This handler has to
            // stand before the general one, which would replace it with ERestituirPagamento.
            passo.Confirmar();
        } catch (const EValorRestituicaoInvalido &) {
            throw;
        } catch (const EKoltErro &) {
            throw ERestituirPagamento(QStringLiteral("Erro ao restituir pagamento da parcela de referencial ")
                                      + QString::number(Referencial));
        }
        Consistencia();
        feito = true;
    }
    AtualizarCarne();
    unidade.Confirmar();
    return feito;
}

bool TManutParcela::AlterarDataPgto()
{
    const TDecisaoProcesso decisao = PerguntarProcesso(manut_MotivoAlteracao);
    TTransacao unidade(AliasPadrao);
    bool feito = false;
    // Changing the date means posting the instalment again with the new FDataPagamento, without
    // the right check. A refused posting gives false and writes nothing of its own.
    if (decisao != TDecisaoProcesso::Parar && GravarProcessoParcela(decisao, true))
        feito = PassoBaixa(false);
    AtualizarCarne();
    unidade.Confirmar();
    return feito;
}

bool TManutParcela::AlterarVlrParcela()
{
    // Accepts a carnê with status 1 to 4, an instalment with status 0 and a value above zero.
    // Testing this before the dialog spares the clerk a question whose answer could not be used.
    const TLida lida = Ler(false);
    if (lida.StatusCarne < 1 || lida.StatusCarne > 4 || lida.Status != 0 || FValorParcela <= 0)
        return false;
    const TDecisaoProcesso decisao = PerguntarProcesso(manut_MotivoAlteracao);
    if (decisao == TDecisaoProcesso::Parar)
        return false;
    TTransacao unidade(AliasPadrao);
    if (!GravarProcessoParcela(decisao, true))
        return false;
    // Read again with the locks taken, so the status tested here cannot change before the update.
    const TLida travada = Ler(true);
    // The status may have changed while the clerk answered.
    if (travada.StatusCarne < 1 || travada.StatusCarne > 4 || travada.Status != 0)
        return false;
    const TTabelasCarne t = TabelasCarne(FModulo);
    TConsulta consulta(AliasPadrao);
    // The first value stays in VL_ORIGINAL from the first change on.
    consulta.Preparar(QStringLiteral("update %1 set VL_ORIGINAL = coalesce(nullif(VL_ORIGINAL, 0), VALOR), VALOR = :VALOR "
                                     "where REFERENCIAL = :PARCELA")
                          .arg(t.Parcelas));
    // With VL_ORIGINAL 0 and VALOR 100.00, a change to 120.00 stores 100.00 as original; a later
    // change to 130.00 leaves that 100.00 in place.
    consulta.Vincular(QStringLiteral("VALOR"), RoundDec(FValorParcela, 2));
    consulta.Vincular(QStringLiteral("PARCELA"), Referencial);
    consulta.ExecutarUmaLinha();
    Auditar(QStringLiteral("Alteração de Valor da Parcela "));
    unidade.Confirmar();
    return true;
}

bool TManutParcela::AlterarDados()
{
    const TDecisaoProcesso decisao = PerguntarProcesso(manut_MotivoAlteracao);
    if (decisao == TDecisaoProcesso::Parar)
        return false;
    TTransacao unidade(AliasPadrao);
    if (!GravarProcessoParcela(decisao, true))
        return false;
    const TTabelasCarne t = TabelasCarne(FModulo);
    const TLida lida = Ler(true);
    if (!lida.Existe)
        return false;

    // Gathers the differences as text for the audit and also serves as the sign that there is
    // something to write.
    QString mudancas;
    // A payment date can be corrected but not introduced: an instalment without one ignores
    // FDataPagamento.
    const bool novaData = FDataPagamento.isValid() && lida.DataPagto.isValid() && FDataPagamento != lida.DataPagto;
    if (novaData)
        mudancas += QStringLiteral(" | Data do pagamento: ") + FDataPagamento.toString(QStringLiteral("dd/MM/yyyy"));
    const bool novoVencimento = FDataVencimento.isValid() && FDataVencimento != lida.Vencimento;
    if (novoVencimento)
        mudancas += QStringLiteral(" | Data do vencimento: ") + FDataVencimento.toString(QStringLiteral("dd/MM/yyyy"));
    // Zero or a negative value means that no new value was given. Rounding both sides keeps 100.00
    // against 100.001 from counting as a change.
    const double valor = RoundDec(FValorParcela, 2);
    const bool novoValor = valor > 0 && valor != RoundDec(lida.Valor, 2);
    if (novoValor)
        mudancas += QStringLiteral(" | Valor da parcela: ") + QString::number(valor, 'f', 2);
    // Nothing different: nothing is written, the process neither.
    if (mudancas.isEmpty())
        return false;

    // The nested step turns a failed update into EAlterarDados; the exception then leaves the
    // outer unit unconfirmed, and the process goes with it.
    try {
        TTransacao passo(AliasPadrao);
        const QString colunaValor = Info.Modulo == QLatin1String("ZOC") ? manut_ColunaPago(t) : QStringLiteral("VALOR");
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("update %1 set %2VENCIMENTO = :VENCIMENTO, %3 = :VALOR where REFERENCIAL = :PARCELA")
                              .arg(t.Parcelas, novaData ? QStringLiteral("DATA_PAGTO = :PAGAMENTO, ") : QString(), colunaValor));
        if (novaData)
            consulta.Vincular(QStringLiteral("PAGAMENTO"), manut_DataHora(FDataPagamento));
        // The due date is part of the statement even when it has not changed, so the value just
        // read under the lock is written back.
        consulta.Vincular(QStringLiteral("VENCIMENTO"), manut_DataHora(novoVencimento ? FDataVencimento : lida.Vencimento));
        consulta.Vincular(QStringLiteral("VALOR"), novoValor ? valor : lida.Valor);
        consulta.Vincular(QStringLiteral("PARCELA"), Referencial);
        consulta.ExecutarUmaLinha();
        passo.Confirmar();
    } catch (const EKoltErro &) {
        throw EAlterarDados(QStringLiteral("Erro ao alterar dados da parcela de referencial ") + QString::number(Referencial));
    }
    Consistencia();
    TAuditoria auditor;
    // The changes stand near the end of the text and can be shortened by the limit of 255
    // characters.
    auditor.Auditar((AuditoriaForm + QStringLiteral("Alterou dados da parcela ") + QString::number(lida.Numero)
                     + QStringLiteral(" | Referencial ") + QString::number(Referencial) + QStringLiteral(" | Carnê de Aviso ")
                     + QString::number(Aviso()) + QStringLiteral(" | ") + DescCampoIdent() + u' ' + Inscricao() + mudancas
                     + manut_Sufixo)
                        .left(255));
    unidade.Confirmar();
    return true;
}

// The write step of a group change for the current instalment.
bool TManutParcela::EscreverGrupo(int tipo, int status)
{
    // The types match the motives chosen in AlterarGrupo. Types 0 to 3 report failure by
    // exception; type 4 and unknown types can return false, which the group logs without stopping.
    switch (tipo) {
    case 0:
        EscreverAnulacao();
        return true;
    case 1:
        EscreverCancelamento(status);
        return true;
    case 2:
        EscreverReativacao();
        return true;
    case 3:
        EscreverRestituicao();
        return true;
    case 4:
        return PassoBaixa(false);
    default:
        return false;
    }
}

// Applies one kind of change to the instalments in Referenciais under a single process question
// and a single transaction. LogGrupo receives those that were refused without an error, so a true
// result means that the clerk went on, not that every instalment was changed.
bool TManutParcela::AlterarGrupo(int TipoAlteracao)
{
    LogGrupo.clear();
    int motivo = manut_MotivoAlteracao;
    switch (TipoAlteracao) {
    case 0: motivo = manut_MotivoAnulacao; break;
    case 1: motivo = manut_MotivoCancelamento; break;
    case 2: motivo = manut_MotivoReativacao; break;
    case 3: motivo = MotivoRestituicao(); break;
    default: break;
    }
    const TDecisaoProcesso decisao = PerguntarProcesso(motivo);
    const QStringList referencias = Referenciais;
    // A group is one unit of work: an instalment whose change raises an
    // error undoes the group, and the error reaches the caller.
    TTransacao unidade(AliasPadrao);
    if (decisao != TDecisaoProcesso::Parar) {
        bool primeira = true;
        for (const QString &referencia : referencias) {
            Referencial = referencia.toInt();
            // The status is worked out per instalment, since an earlier change in the same group
            // can alter the count of paid ones. Types other than 1 ignore it.
            const int status = TipoAlteracao == 1 ? StatusCancelamento(true) : 0;
            if (!EscreverGrupo(TipoAlteracao, status)) {
                LogGrupo.append(referencia);
                continue;
            }
            // The process is recorded after the change, so a refused instalment gets none. The
            // first one changed has its process verified, even if earlier ones in the list were
            // refused.
            GravarProcessoParcela(decisao, primeira);
            primeira = false;
        }
    }
    Consistencia();
    AtualizarCarne();
    unidade.Confirmar();
    // Cleared after the commit, so an error raised above leaves the list as the caller filled it.
    Referenciais.clear();
    return decisao != TDecisaoProcesso::Parar;
}
