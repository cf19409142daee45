/*
 * Lists the KOLT module's agreement carnês for one debt, and cancels, reactivates and posts carnês
 * and instalments. Pesquisar builds a union query, binds its values and opens it; each move to
 * another row goes through CarnesAfterScroll, which records the initial agreement and, with
 * ComContas set, loads the carnê's accounts and debts. The calculated columns share one stored
 * result per row, and the rows of a carnê share one description, so Pesquisar empties both before
 * reopening. The maintenance classes wrap each operation in a TTransacao; reactivation and the
 * instalment operations also derive the debts' status before confirming.
 */
#include "ManutCarneKOLT.h"

#include "Acessos.h"
#include "AjudaAcordo.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "Constantes.h"
#include "FuncoesDivida.h"
#include "FuncoesMatematicas.h"
#include "ImprimirCarne.h"
#include "Info.h"
#include "Parametros.h"
#include "StatusCarne.h"
#include "StatusDivida.h"
#include "TabelasCarne.h"
#include "TabelasModulo.h"
#include "ValoresParcela.h"

#include <QDateTime>
#include <QObject>

#include <algorithm>

namespace {

const QString mck_Kolt = QStringLiteral("KOLT");
constexpr int mck_MotivoCancelar = 110;
constexpr int mck_MotivoReativar = 111;

// A null column becomes an invalid QDate, which callers test with isValid before using it; the
// time of day is dropped, so comparisons are made by day.
QDate mck_Data(const QVariant &valor)
{
    return ValorNulo(valor) ? QDate() : valor.toDateTime().date();
}

// The name of the formula whose code the carnê keeps in a column, else the
// code as text, else "<Indeterminada>".
QString mck_Formula(const QString &carne, const QString &coluna)
{
    return QStringLiteral("coalesce((select F.NOME from UVE_FORMULAS_DE_CALCULO F where F.CODIGO = %1.%2), "
                          "cast(%1.%2 as varchar(20)), '<Indeterminada>')")
        .arg(carne, coluna);
}

// How many bank payments reached the instalment P: those of its own slip
// and those of the payment guides that hold it. More than one is a
// payment made twice.
QString mck_Pagamentos()
{
    // Two separate subselects are added up, because joining the payments would multiply the
    // instalment's rows. An instalment paid once by its own slip and once through a guide gives 1
    // + 1 = 2.
    return QStringLiteral("cast((select count(*) from FYQ_MOVIMENTOS M where M.MODULO = '%1' and M.REF_PARCELA = P.REFERENCIAL) "
                          "+ (select count(*) from ZEQ_LOTE_PARCELAS_DET GD "
                          "join FYQ_MOVIMENTOS MG on MG.MODULO = 'ZEQ' and MG.REF_PARCELA = GD.REF_LOTE "
                          "where GD.REF_ORIGEM = P.REFERENCIAL and GD.MODULO = '%1') as integer) as PAGAMENTOS")
        .arg(mck_Kolt);
}

// The columns every part of the carnês query gives, in order: the listed
// carnê l, the main agreement c, the creation and cancellation columns.
QString mck_Colunas(const QString &l, const QString &criacao, const QString &usuarioCriacao, const QString &cancelamento,
                    const QString &usuarioCancelamento)
{
    // The order of the columns is fixed: the union matches them by position and its closing order
    // by counts them, 1 being REFCARNE, 3 REFPARCELA and 18 DATA_CANCELAMENTO. A column put in
    // before the eighteenth would silently change the sorting. CARNEINICIAL is taken from C and
    // not from the listed carnê: with C = 900, a CARNE_ANTERIOR of 500 gives 500, while 0 or null
    // gives 900.
    return QStringLiteral("%1.REFERENCIAL as REFCARNE, %1.STATUS, P.REFERENCIAL as REFPARCELA, P.STATUS as STATUSPARCELA, "
                          "P.PARCELA, %1.TIPO_CARNE, "
                          "case when C.CARNE_ANTERIOR > 0 then C.CARNE_ANTERIOR else C.REFERENCIAL end as CARNEINICIAL, "
                          "%1.RESPONSAVEL_CARNE, %2 as FORMATDIV, %3 as FORMACDIV, %4 as FORMEXEC, %5 as FORMACEXEC, "
                          "%1.TOTAL, %1.DESCONTO, P.VALOR, P.VLR_PAGO, %6 as DATA_CRIACAO, %7 as DATA_CANCELAMENTO, "
                          "P.VENCIMENTO, P.DATA_PAGTO, %1.PROCESSO, %8 as USUARIO_CRIACAO, %9 as USUARIO_CANCELAMENTO, %1.AVISO, ")
               .arg(l, mck_Formula(l, QStringLiteral("FORM_ATUAL_DIV")), mck_Formula(l, QStringLiteral("FORM_AC_DIV")),
                    mck_Formula(l, QStringLiteral("FORM_EXEC")), mck_Formula(l, QStringLiteral("FORM_AC_EXEC")), criacao,
                    cancelamento, usuarioCriacao, usuarioCancelamento)
           + mck_Pagamentos();
}

// A display mask of the dictionary ("999.999-9;0;_") applied to a text:
// each place for a character takes the next one, the others are shown as
// they are; a text longer than the mask keeps its rest.
QString mck_AplicarMascara(const QString &mascara, const QString &texto)
{
    // Only the part before the first ";" shapes the text. With "999.999-9;0;_", "1234567" gives
    // "123.456-7", the shorter "1234" stops at "123.4", and the longer "12345678" ends as
    // "123.456-78".
    const QString forma = mascara.section(u';', 0, 0);
    if (forma.isEmpty())
        return texto;
    // These characters only mark a place: the text's character is not checked against the kind of
    // place, so a letter passes through a "9" unchanged.
    static const QString lugares = QStringLiteral("09#LlAaCc");
    QString saida;
    int i = 0;
    for (int m = 0; m < forma.size(); ++m) {
        const QChar c = forma.at(m);
        // The case markers take up no place and are dropped; the text's case is not changed.
        if (c == u'>' || c == u'<')
            continue;
        // A backslash makes the next mask character a literal, even one that would otherwise be a
        // place. A backslash at the very end has nothing to escape and is shown itself.
        if (c == u'\\' && m + 1 < forma.size()) {
            saida += forma.at(++m);
            continue;
        }
        if (lugares.contains(c)) {
            // Stops at the first place without a character, but literals before it are already
            // written: "123" under "999.999-9" gives "123." with the point.
            if (i >= texto.size())
                break;
            saida += texto.at(i++);
        } else {
            saida += c == u'_' ? QChar(u' ') : c;
        }
    }
    return saida + texto.mid(i);
}

} // namespace

// ---- TPesqCarneKOLT

TPesqCarneKOLT::TPesqCarneKOLT()
{
    // The module is set first, and the fees-only decision is taken before the fields are
    // configured; SQLCarnes reads that decision on every later build of the statement.
    DefinirModulo(mck_Kolt);
    FCalcularMultaJuros = false;
    FExibirCancelados = false;
    ComContas = false;
    FSomenteHonorarios = DecidirSomenteHonorarios();
    ConfigurarQueryCarnes();
    // The lambda holds this and the connection has no receiver object to end it, so it lasts until
    // the destructor cuts it or the data set dies.
    QObject::connect(FQueryCarnes.get(), &TConjuntoDados::RegistroMudou, [this] { CarnesAfterScroll(); });
}

TPesqCarneKOLT::~TPesqCarneKOLT()
{
    // Without this, a row change signalled while the object is being torn down would run
    // CarnesAfterScroll on members already gone. The null receiver drops every connection to this
    // signal, not just the one made in the constructor.
    QObject::disconnect(FQueryCarnes.get(), &TConjuntoDados::RegistroMudou, nullptr, nullptr);
}

bool TPesqCarneKOLT::DecidirSomenteHonorarios()
{
    // The wider permissions win: when Conferir accepts them the parameter is not even read.
    // Otherwise the list is narrowed to fee carnês only if PSQCARHO is "S", in either case and
    // with spaces ignored, and KOLT_PESQ_CARHO is accepted too; a missing parameter counts as "N".
    if (Acessos().Conferir(QStringLiteral("KOLT_PESQ_STCAR;KOLT_GERE_CARNE;KOLT_PESQ_CARNE")))
        return false;
    return ParametroValor(QStringLiteral("PSQCARHO"), mck_Kolt, QStringLiteral("N")).toString().trimmed().toUpper()
               == QLatin1String("S")
           && Acessos().Conferir(QStringLiteral("KOLT_PESQ_CARHO"));
}

// Serves the carnê types from 21 up, which DescricaoCarne looks up in the module's own table; a
// type without a description gives an empty text.
QString TPesqCarneKOLT::BuscarDesTipoCarneAlternativo(int tipo)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select DESCRICAO from KOLT_TIPO_CARNE where REFERENCIAL = :TIPO"));
    consulta.Vincular(QStringLiteral("TIPO"), tipo);
    const QVariant descricao = consulta.ValorUnico();
    return ValorNulo(descricao) ? QString() : descricao.toString().trimmed();
}

// Joins four selects: the agreement in :D012, its complementary carnês, the agreements the history
// ties to the debt in :D000, and the settled complementary carnês of those. The text depends on
// FExibirCancelados, ID_Execucao and FSomenteHonorarios, so it must be built again whenever one of
// them changes; binding new values alone is not enough.
QString TPesqCarneKOLT::SQLCarnes() const
{
    const TTabelasCarne t = TabelasCarne(mck_Kolt);
    // The nulls are cast because the parts of a union need matching column types, and these stand
    // where another part gives a real date or name.
    const QString nulaData = QStringLiteral("cast(null as timestamp)");
    const QString nuloTexto = QStringLiteral("cast(null as varchar(40))");
    // The main agreement hidden when cancelled ones are hidden.
    const QString acordoCancelado = FExibirCancelados ? QString() : QStringLiteral(" and (C.STATUS <> 6)");
    // The parameter exists in the text only when there is an execution, so Pesquisar binds
    // ID_EXECUCAO under the same test. It narrows the two history parts only.
    const QString execucao = ID_Execucao != 0 ? QStringLiteral(" and A.ID_EXECUCAO = :ID_EXECUCAO") : QString();
    // Takes the alias of the carnê being listed, C or C2, so that the type tested is that of the
    // row shown and not that of the main agreement.
    const auto honorarios = [this](const QString &l) {
        return FSomenteHonorarios ? QStringLiteral(" and %1.TIPO_CARNE = 6").arg(l) : QString();
    };
    const QString ativos =
        QStringLiteral("select %1 from %2 C%3 left join UVE_USUARIOS U on U.CODIGO_USUARIO = C.RESPONSAVEL "
                       "where C.REFERENCIAL = :D012%4%5")
            .arg(mck_Colunas(QStringLiteral("C"), QStringLiteral("C.DATA_CRIACAO"), QStringLiteral("U.NOME_COMPLETO"),
                             nulaData, nuloTexto),
                 t.Carnes, QString(), acordoCancelado, honorarios(QStringLiteral("C")));
    // C2 is the carnê listed; C only ties it to the agreement and supplies CARNEINICIAL. The
    // status condition also looks at C, so hiding a cancelled main agreement hides its
    // complementary carnês in this part. The creation date is left null here, and the description
    // then names only the user.
    const QString complementares =
        QStringLiteral("select %1 from %2 C join %2 C2 on C2.CARNE_ANTERIOR = C.REFERENCIAL%3 "
                       "left join UVE_USUARIOS U on U.CODIGO_USUARIO = C2.RESPONSAVEL "
                       "where C.REFERENCIAL = :D012 and C2.REFERENCIAL is not null%4%5")
            .arg(mck_Colunas(QStringLiteral("C2"), nulaData, QStringLiteral("U.NOME_COMPLETO"), nulaData, nuloTexto),
                 t.Carnes, QString(), acordoCancelado, honorarios(QStringLiteral("C2")));
    // (0 = :EXIBIRCANCELADO) works as a switch for the whole part: bound to 0 it is true and the
    // rows come, bound to 1 it is false and the part is empty. The cancellation's date and user
    // come from the history row, not from the carnê.
    const QString cancelados =
        QStringLiteral("select %1 from KOLT_ACORDOS_HISTORICO A join %2 C on C.REFERENCIAL = A.REF_ACORDO%3 "
                       "left join UVE_USUARIOS U on U.CODIGO_USUARIO = C.RESPONSAVEL "
                       "left join UVE_USUARIOS UC on UC.CODIGO_USUARIO = A.USUARIO "
                       "where (A.REF_DIVIDA = :D000%4) and (0 = :EXIBIRCANCELADO)%5")
            .arg(mck_Colunas(QStringLiteral("C"), QStringLiteral("C.DATA_CRIACAO"), QStringLiteral("U.NOME_COMPLETO"),
                             QStringLiteral("A.DATA"), QStringLiteral("UC.NOME_COMPLETO")),
                 t.Carnes, QString(), execucao, honorarios(QStringLiteral("C")));
    // Lists C2, a carnê with status 10 whose CARNE_ANTERIOR is an agreement found in the debt's
    // history. It obeys the same switch as the part before.
    const QString quitados =
        QStringLiteral("select %1 from KOLT_ACORDOS_HISTORICO A join %2 C on C.REFERENCIAL = A.REF_ACORDO "
                       "join %2 C2 on C2.CARNE_ANTERIOR = C.REFERENCIAL and C2.STATUS = 10%3 "
                       "left join UVE_USUARIOS U on U.CODIGO_USUARIO = C2.RESPONSAVEL "
                       "left join UVE_USUARIOS UC on UC.CODIGO_USUARIO = A.USUARIO "
                       "where (A.REF_DIVIDA = :D000%4) and (0 = :EXIBIRCANCELADO)%5")
            .arg(mck_Colunas(QStringLiteral("C2"), QStringLiteral("C2.DATA_CRIACAO"), QStringLiteral("U.NOME_COMPLETO"),
                             QStringLiteral("A.DATA"), QStringLiteral("UC.NOME_COMPLETO")),
                 t.Carnes, QString(), execucao, honorarios(QStringLiteral("C2")));
    // The instalments of the listed carnê join each part.
    const auto comParcelas = [&](QString sql, const QString &l) {
        // The instalment join is inserted just before this marker, so each part must contain it
        // exactly, leading space included; "U on" keeps it from matching the join of UC. Being a
        // left join, it keeps a carnê without instalments as one row with null P columns, which
        // CarnesCalcFields reads as status 99.
        const QString marca = QStringLiteral(" left join UVE_USUARIOS U on");
        return sql.insert(sql.indexOf(marca), QStringLiteral(" left join %1 P on P.%2 = %3.REFERENCIAL").arg(t.Parcelas, t.LigacaoCarne, l));
    };
    // An instalment of a cancelled agreement the debt still points to comes
    // twice, by the active and by the cancelled part: the cancelled row
    // first on either server (column 18 is the cancellation date), so the
    // carnê's description, built once per carnê, tells the cancellation.
    return comParcelas(ativos, QStringLiteral("C")) + QStringLiteral(" union ") + comParcelas(complementares, QStringLiteral("C2"))
           + QStringLiteral(" union ") + comParcelas(cancelados, QStringLiteral("C")) + QStringLiteral(" union ")
           + comParcelas(quitados, QStringLiteral("C2")) + QStringLiteral(" order by 1 desc, 3, 18 desc nulls last");
}

void TPesqCarneKOLT::ConfigurarQueryCarnes()
{
    TConjuntoDados &carnes = *FQueryCarnes;
    // Declares a column worked out in memory. The function given only picks one member from the
    // result of CarnesCalcFields, so a new calculated column needs a member in TCalculados, its
    // filling there and one call here.
    const auto calculado = [this](const QString &nome, QMetaType::Type tipo, const QString &rotulo, int tamanho,
                                  std::function<QVariant(const TCalculados &)> valor) {
        TCampo campo = NovoCampo(nome, tipo, rotulo, true, tamanho);
        if (tipo == QMetaType::Double)
            campo.FormatoExibicao = QStringLiteral("#,##0.00");
        // Every calculated column of a row asks for the whole calculation; the result stored by
        // CarnesCalcFields makes the nine of them cost one run.
        campo.Calculo = [this, valor](const TConjuntoDados &dados) { return valor(CarnesCalcFields(dados)); };
        FQueryCarnes->AdicionarCampo(campo);
    };
    // The columns of the query, in its order, then the calculated ones.
    const QList<std::pair<const char *, QMetaType::Type>> colunas{
        {"REFCARNE", QMetaType::Int},        {"STATUS", QMetaType::Int},          {"REFPARCELA", QMetaType::Int},
        {"STATUSPARCELA", QMetaType::Int},   {"PARCELA", QMetaType::Int},         {"TIPO_CARNE", QMetaType::Int},
        {"CARNEINICIAL", QMetaType::Int},    {"RESPONSAVEL_CARNE", QMetaType::Int}, {"FORMATDIV", QMetaType::QString},
        {"FORMACDIV", QMetaType::QString},   {"FORMEXEC", QMetaType::QString},    {"FORMACEXEC", QMetaType::QString},
        {"TOTAL", QMetaType::Double},        {"DESCONTO", QMetaType::Double},     {"VALOR", QMetaType::Double},
        {"VLR_PAGO", QMetaType::Double},     {"DATA_CRIACAO", QMetaType::QDateTime}, {"DATA_CANCELAMENTO", QMetaType::QDateTime},
        {"VENCIMENTO", QMetaType::QDateTime}, {"DATA_PAGTO", QMetaType::QDateTime}, {"PROCESSO", QMetaType::QString},
        {"USUARIO_CRIACAO", QMetaType::QString}, {"USUARIO_CANCELAMENTO", QMetaType::QString}, {"AVISO", QMetaType::Int},
        {"PAGAMENTOS", QMetaType::Int},
    };
    // Columns missing from this map get an empty label, since value() returns an empty text for an
    // unknown key.
    const QHash<QString, QString> rotulos{
        {QStringLiteral("TOTAL"), QStringLiteral("Total")},          {QStringLiteral("DATA_PAGTO"), QStringLiteral("Pagamento")},
        {QStringLiteral("AVISO"), QStringLiteral("Aviso")},          {QStringLiteral("DESCONTO"), QStringLiteral("Desconto")},
        {QStringLiteral("VENCIMENTO"), QStringLiteral("Vencimento")}, {QStringLiteral("VALOR"), QStringLiteral("Valor")},
        {QStringLiteral("VLR_PAGO"), QStringLiteral("Valor Pago")},  {QStringLiteral("PROCESSO"), QStringLiteral("Processo")},
        {QStringLiteral("REFPARCELA"), QStringLiteral("Referencial da Parcela")},
        {QStringLiteral("PAGAMENTOS"), QStringLiteral("Pag. Duplicado")},
    };
    for (const auto &[nome, tipo] : colunas) {
        const QString n = QString::fromLatin1(nome);
        TCampo campo = NovoCampo(n, tipo, rotulos.value(n));
        if (tipo == QMetaType::Double)
            campo.FormatoExibicao = QStringLiteral("#,##0.00");
        carnes.AdicionarCampo(campo);
    }
    const auto moeda = QMetaType::Double;
    calculado(QStringLiteral("Multa"), moeda, QStringLiteral("Multa"), 0, [](const TCalculados &c) { return c.Multa; });
    calculado(QStringLiteral("Juros"), moeda, QStringLiteral("Juros"), 0, [](const TCalculados &c) { return c.Juros; });
    calculado(QStringLiteral("Correcao"), moeda, QStringLiteral("Correção Monetária"), 0,
              [](const TCalculados &c) { return c.Correcao; });
    calculado(QStringLiteral("Previsto"), moeda, QStringLiteral("Previsto"), 0, [](const TCalculados &c) { return c.Previsto; });
    calculado(QStringLiteral("Diferenca"), moeda, QStringLiteral("Diferença"), 0,
              [](const TCalculados &c) { return c.Diferenca; });
    calculado(QStringLiteral("V_DescricaoCarne"), QMetaType::QString, QStringLiteral("Descrição do Carnê"), 200,
              [](const TCalculados &c) { return QVariant(c.DescricaoCarne); });
    calculado(QStringLiteral("V_Nome_Parcela"), QMetaType::QString, QStringLiteral("Parcela"), 5,
              [](const TCalculados &c) { return QVariant(c.NomeParcela); });
    calculado(QStringLiteral("V_Status_Parcela"), QMetaType::QString, QStringLiteral("Status da Parcela"), 30,
              [](const TCalculados &c) { return QVariant(c.StatusParcela); });
    calculado(QStringLiteral("V_Status_Carne"), QMetaType::QString, QStringLiteral("Status do Carnê"), 30,
              [](const TCalculados &c) { return QVariant(c.StatusCarne); });
}

void TPesqCarneKOLT::PrepararQueryCarnes()
{
    FQueryCarnes->DefinirSQL(SQLCarnes());
}

void TPesqCarneKOLT::PrepararQueryContas()
{
    const TTabelasCarne t = TabelasCarne(mck_Kolt);
    // The left join keeps a movement whose account is not in the module's chart, with null name
    // and description. MODULO is bound once below, while REFCARNE is bound by CarnesAfterScroll
    // for each carnê.
    FQueryContas->DefinirSQL(QStringLiteral("select B.TIPO, B.CONTA, A.VALOR, B.NOME, B.DESCRICAO, B.VARIAVEL from %1 A "
                                            "left join ZEQ_PLANO_CONTAS B on B.CONTA = A.CONTA and B.MODULO = :MODULO "
                                            "where A.REFERENCIAL_CARNE = :REFCARNE")
                                 .arg(t.Movimentos));
    FQueryContas->DefinirParametro(QStringLiteral("MODULO"), mck_Kolt);
    // Clears the fields before they are declared, so that preparing again does not add them a
    // second time.
    FQueryContas->RemoverCampos();
    const QList<std::tuple<const char *, QMetaType::Type, QString>> colunas{
        {"TIPO", QMetaType::Int, QStringLiteral("Tipo")},          {"CONTA", QMetaType::Int, QStringLiteral("Conta")},
        {"VALOR", QMetaType::Double, QStringLiteral("Valor")},     {"NOME", QMetaType::QString, QStringLiteral("Nome")},
        {"DESCRICAO", QMetaType::QString, QStringLiteral("Descrição")}, {"VARIAVEL", QMetaType::QString, QStringLiteral("Variável")},
    };
    for (const auto &[nome, tipo, rotulo] : colunas)
        FQueryContas->AdicionarCampo(NovoCampo(QString::fromLatin1(nome), tipo, rotulo));
    TCampo tipo = NovoCampo(QStringLiteral("Desc_Tipo"), QMetaType::QString, QStringLiteral("Tipo"), true, 40);
    tipo.Calculo = [](const TConjuntoDados &dados) {
        return QVariant(BuscarDesTipoConta(mck_Kolt, InteiroOuZero(dados.Valor(QStringLiteral("TIPO")))));
    };
    FQueryContas->AdicionarCampo(tipo);

    // A debt can be tied to the agreement by the history or by its current D012. The union takes
    // both and removes repeats, so a debt found both ways is listed once, and one whose D012 now
    // points elsewhere still comes through the history. Both parameters receive the same
    // agreement.
    FQueryDividas->DefinirSQL(QStringLiteral(
        "select D.D019, D.D000, D.D004, T.DESCRICAO as TRIBUTO, D.D001, D.D009, D.D010, D.D012 "
        "from KOLT_ACORDOS_HISTORICO H join KOLT_LDIVIDA D on D.D000 = H.REF_DIVIDA "
        "left join ZEQ_TRIBUTOS T on T.TRIBUTO = D.D020 where H.REF_ACORDO = :ACORDO1 "
        "union select D.D019, D.D000, D.D004, T.DESCRICAO as TRIBUTO, D.D001, D.D009, D.D010, D.D012 "
        "from KOLT_LDIVIDA D left join ZEQ_TRIBUTOS T on T.TRIBUTO = D.D020 where D.D012 = :ACORDO2"));
}

// Before preparation only the flag is kept, and the next building of the statement picks it up.
// Once prepared, the data set is closed first and its text replaced, because the condition on the
// main agreement's status is part of the text and not a bound value.
void TPesqCarneKOLT::DefinirExibirCancelados(bool valor)
{
    if (valor == FExibirCancelados)
        return;
    if (Preparado)
        FQueryCarnes->Fechar();
    FExibirCancelados = valor;
    if (Preparado) {
        FQueryCarnes->DefinirSQL(SQLCarnes());
        // The value is the reverse of the flag: 0 shows the history parts, 1 empties them.
        FQueryCarnes->DefinirParametro(QStringLiteral("EXIBIRCANCELADO"), FExibirCancelados ? 0 : 1);
        FQueryCarnes->Abrir();
    }
}

void TPesqCarneKOLT::Pesquisar()
{
    TPesqCarne::Pesquisar();
    FQueryCarnes->Fechar();
    FQueryCarnes->DefinirSQL(SQLCarnes());
    FQueryCarnes->DefinirParametro(QStringLiteral("EXIBIRCANCELADO"), FExibirCancelados ? 0 : 1);
    FQueryCarnes->DefinirParametro(QStringLiteral("D000"), Referencial);
    FQueryCarnes->DefinirParametro(QStringLiteral("D012"), ReferencialAcordo);
    if (ID_Execucao != 0)
        FQueryCarnes->DefinirParametro(QStringLiteral("ID_EXECUCAO"), ID_Execucao);
    // No listed carnê should match these starting values. Without the reset, a search that brings
    // the same carnê or row again would show the description and amounts kept from the previous
    // one.
    FReferencialAtual = -1;
    StatusOld = -1;
    DescricaoCarneOld.clear();
    FLinhaCalculada.clear();
    FQueryCarnes->Abrir();
    // Called directly so that the first row's agreement, accounts and debts are loaded without
    // depending on a signal from the opening.
    CarnesAfterScroll();
}

void TPesqCarneKOLT::CarnesAfterScroll()
{
    TConjuntoDados &carnes = *FQueryCarnes;
    // Does nothing on an empty list or while the data set is in another state than browsing, when
    // there is no settled current row to follow.
    if (carnes.Estado() != TEstadoDados::Navegacao || carnes.Linha() < 0)
        return;
    // Moving through the list changes the member that Pesquisar binds as :D012. On a complementary
    // carnê it receives the main agreement, not the carnê of the row.
    ReferencialAcordo = InteiroOuZero(carnes.Valor(QStringLiteral("CARNEINICIAL")));
    if (!ComContas)
        return;
    const int carne = InteiroOuZero(carnes.Valor(QStringLiteral("REFCARNE")));
    FQueryContas->Fechar();
    FQueryContas->DefinirParametro(QStringLiteral("REFCARNE"), carne);
    FQueryContas->Abrir();
    // The debts of the initial agreement of the carnê.
    TConsulta anterior(AliasPadrao);
    anterior.Preparar(QStringLiteral("select CARNE_ANTERIOR from %1 where REFERENCIAL = :CARNE").arg(TabelasCarne(mck_Kolt).Carnes));
    anterior.Vincular(QStringLiteral("CARNE"), carne);
    const int carneAnterior = InteiroOuZero(anterior.ValorUnico());
    // The history and D012 are searched by the initial agreement. For carnê 900 with
    // CARNE_ANTERIOR 500 the debts of 500 are loaded; with 0 or null, those of 900 itself.
    const int inicial = carneAnterior > 0 ? carneAnterior : carne;
    FQueryDividas->Fechar();
    FQueryDividas->DefinirParametro(QStringLiteral("ACORDO1"), inicial);
    FQueryDividas->DefinirParametro(QStringLiteral("ACORDO2"), inicial);
    FQueryDividas->Abrir();
}

QString TPesqCarneKOLT::DescricaoCarne(const TConjuntoDados &dados)
{
    const int carne = InteiroOuZero(dados.Valor(QStringLiteral("REFCARNE")));
    const int status = InteiroOuZero(dados.Valor(QStringLiteral("STATUS")));
    // The text is kept per carnê and status, so all the instalments of a carnê show what its first
    // calculated row produced, including the cancellation columns. This also saves the type lookup
    // on every instalment.
    if (carne == FReferencialAtual && status == StatusOld)
        return DescricaoCarneOld;

    const int tipo = InteiroOuZero(dados.Valor(QStringLiteral("TIPO_CARNE")));
    // Types below 21 have their names from the common function, the others from KOLT_TIPO_CARNE.
    const QString nomeTipo = tipo < 21 ? BuscarDesTipoCarne(tipo) : BuscarDesTipoCarneAlternativo(tipo);
    const QString textoStatus = status >= 0 && status < vt_Status_Carne.Count() ? vt_Status_Carne.Texto(status) : QString();
    QString texto = QStringLiteral("Acordo %1 - Aviso %2 [%3] - Carnê %4")
                        .arg(carne)
                        .arg(InteiroOuZero(dados.Valor(QStringLiteral("AVISO"))))
                        .arg(textoStatus, nomeTipo);
    const QVariant processo = dados.Valor(QStringLiteral("PROCESSO"));
    if (!ValorNulo(processo))
        texto += QStringLiteral(" - Processo ") + processo.toString().trimmed();
    // Adds date and user when the date is valid, the user alone when only that is known, and
    // nothing when both are missing; an agreement not cancelled therefore gets no "Cancelado".
    const auto quem = [&](const QString &acao, const char *colunaData, const char *colunaUsuario) {
        const QDate data = mck_Data(dados.Valor(QString::fromLatin1(colunaData)));
        const QString usuario = dados.Valor(QString::fromLatin1(colunaUsuario)).toString().trimmed();
        if (data.isValid())
            texto += QStringLiteral(" - %1 em %2 por %3").arg(acao, data.toString(QStringLiteral("dd/MM/yyyy")), usuario);
        else if (!usuario.isEmpty())
            texto += QStringLiteral(" - %1 por %2").arg(acao, usuario);
    };
    quem(QStringLiteral("Criado"), "DATA_CRIACAO", "USUARIO_CRIACAO");
    quem(QStringLiteral("Cancelado"), "DATA_CANCELAMENTO", "USUARIO_CANCELAMENTO");
    FReferencialAtual = carne;
    StatusOld = status;
    DescricaoCarneOld = texto;
    return texto;
}

// Works out the calculated values of one row from the query's own columns. The reference returned
// points to the single stored result, which the next row overwrites, so a caller must copy what it
// needs at once.
const TPesqCarneKOLT::TCalculados &TPesqCarneKOLT::CarnesCalcFields(const TConjuntoDados &dados)
{
    // The row number alone would not do as a key, since another search can put a different
    // instalment on the same row; the carnê and the instalment are compared as well.
    const QVariantList linha{dados.Linha(), dados.Valor(QStringLiteral("REFCARNE")), dados.Valor(QStringLiteral("REFPARCELA"))};
    if (linha == FLinhaCalculada)
        return FCalculados;
    FLinhaCalculada = linha;
    TCalculados &c = FCalculados;
    c = TCalculados();

    const double valor = NumeroOuZero(dados.Valor(QStringLiteral("VALOR")));
    const QVariant pagoBruto = dados.Valor(QStringLiteral("VLR_PAGO"));
    const double pago = NumeroOuZero(pagoBruto);
    const QDate vencimento = mck_Data(dados.Valor(QStringLiteral("VENCIMENTO")));
    const QVariant statusBruto = dados.Valor(QStringLiteral("STATUSPARCELA"));
    bool numero = false;
    const int statusParcela = ValorNulo(statusBruto) ? 99 : statusBruto.toString().toInt(&numero);
    // A null or non-numeric status becomes 99, which gets no additions below and does not fail the
    // list.
    const int statusTabela = ValorNulo(statusBruto) || !numero ? 99 : statusParcela;
    const int refParcela = InteiroOuZero(dados.Valor(QStringLiteral("REFPARCELA")));

    const auto nadaAcrescido = [&](double diferenca) {
        c.Multa = 0.0;
        c.Juros = 0.0;
        c.Correcao = 0.0;
        c.Previsto = valor;
        c.Diferenca = diferenca;
    };
    // Adds fine, interest and correction as of the given date. With a value of 100.00, fine 2.00,
    // interest 1.00 and correction 0.50, the expected value is 103.50; a payment of 100.00 then
    // leaves a difference of -3.50. For an unpaid instalment the difference stays 0.
    const auto acrescido = [&](const QDate &data, bool pagoNaData) {
        const TValoresParcela v = CalculaValores(mck_Kolt, data, refParcela);
        c.Multa = v.Multa;
        c.Juros = v.Juros;
        c.Correcao = v.Correcao;
        const double previsto = RoundDec(valor + v.Multa + v.Juros + v.Correcao, 2);
        c.Previsto = previsto;
        c.Diferenca = pagoNaData ? RoundDec(pago - previsto, 2) : 0.0;
    };
    // The order of the tests matters. An instalment not yet due has no additions whatever its
    // status, and a payment of 98.00 on 100.00 shows -2.00. Next, statuses 9, 10 and 99 show the
    // plain value with no difference. Of the rest, a paid one is calculated at its payment date
    // and an unpaid one at FHoje. One due today is no longer "not yet due" and goes on to the
    // later tests.
    if (vencimento.isValid() && vencimento > FHoje)
        nadaAcrescido(pago > 0 ? RoundDec(pago - valor, 2) : 0.0);
    else if (statusTabela == 9 || statusTabela == 10 || statusTabela == 99)
        nadaAcrescido(0.0);
    else if (!ValorNulo(pagoBruto) && pago != 0)
        acrescido(mck_Data(dados.Valor(QStringLiteral("DATA_PAGTO"))), true);
    else
        acrescido(FHoje, false);

    c.DescricaoCarne = DescricaoCarne(dados);
    const int statusCarne = InteiroOuZero(dados.Valor(QStringLiteral("STATUS")));
    // An instalment with status 0 in a cancelled carnê tells the carnê's state instead of its own.
    // A status outside the table, such as the 99 given to nulls when the table is shorter, leaves
    // the text empty.
    if (statusTabela == 0 && statusCarne == 6)
        c.StatusParcela = QStringLiteral("Carnê Cancelado");
    else if (statusTabela >= 0 && statusTabela < vt_Status_Parcela.Count())
        c.StatusParcela = vt_Status_Parcela.Texto(statusTabela);
    const QVariant parcela = dados.Valor(QStringLiteral("PARCELA"));
    // Only the last four digits are shown: 120003 gives "0003ª" and 3 gives "3ª".
    if (!ValorNulo(parcela))
        c.NomeParcela = QString::number(parcela.toInt()).right(4) + QStringLiteral("ª");
    if (statusCarne >= 0 && statusCarne < vt_Status_Carne.Count())
        c.StatusCarne = vt_Status_Carne.Texto(statusCarne);
    return c;
}

void TPesqCarneKOLT::Imprimir()
{
    // Needs an open list with a current row, because the carnê printed is the one of that row.
    if (!FQueryCarnes->Ativo() || FQueryCarnes->Linha() < 0)
        return;
    TConsulta divida(AliasPadrao);
    divida.Preparar(QStringLiteral("select D019 from KOLT_LDIVIDA where D000 = :DIVIDA"));
    divida.Vincular(QStringLiteral("DIVIDA"), Referencial);
    const QString inscricao = divida.ValorUnico().toString().trimmed();
    TConsulta mascara(AliasPadrao);
    // The inscription's display mask is read from the data dictionary. With no mask,
    // mck_AplicarMascara returns the inscription as it is, so both identifications are then equal.
    mascara.Preparar(QStringLiteral("select MASCARA from UVE_DICIONARIO_DADOS where upper(TABELA) = :TABELA and upper(NOME_CAMPO) = :CAMPO"));
    mascara.Vincular(QStringLiteral("TABELA"), QStringLiteral("KOLT_LDIVIDA"));
    mascara.Vincular(QStringLiteral("CAMPO"), QStringLiteral("D019"));
    IImprimirCarne &impressao = Impressao();
    impressao.Identificacao = inscricao;
    impressao.IdentificacaoFmt = mck_AplicarMascara(mascara.ValorUnico().toString().trimmed(), inscricao);
    impressao.Referencial = InteiroOuZero(FQueryCarnes->Valor(QStringLiteral("REFCARNE")));
    impressao.RefDivida = Referencial;
    impressao.Tributo = QStringLiteral("00");
    impressao.AuditoriaForm = AuditoriaForm;
    impressao.Imprimir();
}

// ---- TManutCarneKOLT

TManutCarneKOLT::TManutCarneKOLT()
{
    DefinirModulo(mck_Kolt);
}

bool TManutCarneKOLT::Cancelar()
{
    // The unit of work is opened before Verificar, so whatever the check and the cancellation
    // write belongs together. A refused check returns before Confirmar.
    TTransacao unidade(AliasPadrao);
    if (!Verificar(mck_MotivoCancelar))
        return false;
    CancelaAcordo(Referencial, AuditoriaForm, true, -1);
    unidade.Confirmar();
    return true;
}

bool TManutCarneKOLT::Reativar()
{
    TTransacao unidade(AliasPadrao);
    if (!Verificar(mck_MotivoReativar))
        return false;
    // A refusal at this point also leaves without Confirmar; the carnê, its debts and their
    // executions are touched only after the agreement has been reactivated.
    if (!ReativaAcordo(Referencial, AuditoriaForm))
        return false;
    UpdateCarne(Referencial, true, true, FModulo, false);
    QList<int> dividas;
    {
        // The debts are read into a list in their own block, so the query is finished before the
        // loop below starts changing the same table.
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("select D000 from KOLT_LDIVIDA where D012 = :ACORDO order by D000"));
        consulta.Vincular(QStringLiteral("ACORDO"), Referencial);
        consulta.Executar();
        while (consulta.Proximo())
            dividas.append(InteiroOuZero(consulta.Valor(0)));
    }
    QList<int> execucoes;
    for (const int divida : dividas) {
        AtualizarStatusDivida(divida);
        TConsulta execucao(AliasPadrao);
        execucao.Preparar(QStringLiteral("select ID_EXECUCAO from KOLT_LDIVIDA where D000 = :DIVIDA"));
        execucao.Vincular(QStringLiteral("DIVIDA"), divida);
        // Read after the debt's status has been updated. Zero or null means no execution, and the
        // list keeps each one once: debts with executions 7, 7 and 0 lead to a single update, for
        // 7.
        const int id = InteiroOuZero(execucao.ValorUnico());
        if (id > 0 && !execucoes.contains(id))
            execucoes.append(id);
    }
    // Runs after the loop over the debts, so each execution's update finds the status of all the
    // agreement's debts already renewed.
    for (const int execucao : execucoes)
        AtualizarSTProcessoExecucao(execucao, AuditoriaForm, false);
    unidade.Confirmar();
    return true;
}

// ---- TManutParcelaKOLT

TManutParcelaKOLT::TManutParcelaKOLT()
{
    DefinirModulo(mck_Kolt);
}

// The operation and the debt's status derived again afterwards, one unit
// of work: a failing derivation undoes the operation.
template <class TOperacao>
bool TManutParcelaKOLT::ComDividas(TOperacao &&operacao)
{
    TTransacao unidade(AliasPadrao);
    // When the operation answers false only the derivation is skipped: the unit of work is still
    // confirmed and the false is handed back. An exception, instead, leaves before Confirmar.
    const bool feito = operacao();
    if (feito) {
        // Asked for after the operation has run; zero or a negative number means there is no debt
        // to update.
        const int divida = ReferencialBase();
        if (divida > 0)
            AtualizarStatusDivida(divida);
    }
    unidade.Confirmar();
    return feito;
}

bool TManutParcelaKOLT::AlterarDados()
{
    // The base class must be named in the call: inside this class the bare name would find this
    // same method and call itself without end. The other operations below follow the same pattern.
    return ComDividas([this] { return TManutParcela::AlterarDados(); });
}

bool TManutParcelaKOLT::AlterarGrupo(int TipoAlteracao)
{
    // The status is derived once, after the whole group has been changed, and not after each
    // instalment.
    return ComDividas([this, TipoAlteracao] { return TManutParcela::AlterarGrupo(TipoAlteracao); });
}

bool TManutParcelaKOLT::Anular()
{
    return ComDividas([this] { return TManutParcela::Anular(); });
}

bool TManutParcelaKOLT::Baixar()
{
    return ComDividas([this] { return TManutParcela::Baixar(); });
}

bool TManutParcelaKOLT::BaixarGrupo()
{
    // As with AlterarGrupo, one unit of work covers the group, so a failure while deriving the
    // debt's status is not left behind a confirmed posting.
    return ComDividas([this] { return TManutParcela::BaixarGrupo(); });
}

bool TManutParcelaKOLT::CancelarPagamento()
{
    return ComDividas([this] { return TManutParcela::CancelarPagamento(); });
}

bool TManutParcelaKOLT::ReativarParcela()
{
    return ComDividas([this] { return TManutParcela::ReativarParcela(); });
}

bool TManutParcelaKOLT::RestituirPagamento()
{
    // The debt's status is derived again here because giving a payment back changes what the
    // instalments count as paid.
    return ComDividas([this] { return TManutParcela::RestituirPagamento(); });
}
