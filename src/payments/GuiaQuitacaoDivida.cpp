/*
 * Finds the debts or the instalments of an inscription and turns the chosen ones into a payment
 * guide. The Divida flag selects the kind in every stage, and Pesquisar fills different fields of
 * FItens for each, so the flag must not change between a search and the use of its items. After
 * Pesquisar, AtualizarDividas may recalculate the debts found, Escolhidos picks items by their
 * row, Bloqueios reports those that may not go into a guide, and Gerar builds the guide through
 * TGeraLote and returns its reference. Gerar does not consult Bloqueios itself; the caller has to.
 */
#include "GuiaQuitacaoDivida.h"

#include "AtualizadorDivida.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "GeraLote.h"
#include "Info.h"
#include "Parametros.h"
#include "ParametrosPagamentos.h"
#include "RelatoriosEspecificos.h"
#include "ValoresParcela.h"

#include <algorithm>

namespace {

// A parameter that is empty or not a number gives 0, the same as the default passed by the
// constructor.
int guiadivida_Inteiro(const QString &codigo, const QString &padrao)
{
    return ParametroValor(codigo, QStringLiteral("KOLT"), padrao).toString().trimmed().toInt();
}

QString guiadivida_Texto(const QString &codigo, const QString &padrao)
{
    return ParametroValor(codigo, QStringLiteral("KOLT"), padrao).toString().trimmed();
}

// The origin condition on D001 with its modules bound.
QString guiadivida_CondicaoOrigem(const QStringList &modulos, TValoresSQL &valores)
{
    // The modules travel as bound values: the condition's text goes back to the caller and the
    // values are added to valores, so the caller must bind that list after this call.
    QVariantList lista;
    for (const QString &modulo : modulos)
        lista.append(modulo);
    return CondicaoEmLista(QStringLiteral("D.D001"), lista, QStringLiteral("MODULO"), valores);
}

// tipos is put into the SQL as it stands, so it must be a list of numbers written in the code,
// such as "2" or "1, 4", and not text from a user.
QList<TOpcaoGuia> guiadivida_Formulas(const QString &tipos)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select CODIGO, NOME from UVE_FORMULAS_DE_CALCULO where (MODULO = 'KOLT') and "
                                     "(upper(TABELA) = 'KOLT_LDIVIDA' or TABELA is null) and (TIPO in (%1)) and "
                                     "(DT_VALIDADE is null or DT_VALIDADE >= :HOJE) order by NOME, CODIGO")
                          .arg(tipos));
    // Midnight of the server's day, so a formula whose validity ends today is still offered.
    consulta.Vincular(QStringLiteral("HOJE"), QDateTime(ServerToday(), QTime(0, 0)));
    consulta.Executar();
    QList<TOpcaoGuia> formulas;
    while (consulta.Proximo())
        formulas.append({consulta.Valor(0).toInt(), consulta.Valor(1).toString().trimmed()});
    return formulas;
}

} // namespace

// DividasEmExecucao has to be read first, because it decides which parameter supplies PadraoGuia.
TGuiaQuitacaoDivida::TGuiaQuitacaoDivida()
{
    DividasEmExecucao = guiadivida_Texto(QStringLiteral("DIVIEXEC"), QStringLiteral("N")) == QLatin1String("S");
    PadraoAtualizacao = guiadivida_Inteiro(QStringLiteral("FORMGUIE"), QStringLiteral("0"));
    PadraoGuia = guiadivida_Inteiro(DividasEmExecucao ? QStringLiteral("FORMEXEA") : QStringLiteral("FORMDIVA"),
                                    QStringLiteral("0"));
    PadraoLayoutDivida = guiadivida_Inteiro(QStringLiteral("LYPDGQDV"), QStringLiteral("0"));
    PadraoLayoutParcela = guiadivida_Inteiro(QStringLiteral("LYPDGQPC"), QStringLiteral("0"));
    ResponsavelVisivel = TParametrosPagamentos::Ler().ResponsavelGuia;
    // Differs from DIVIEXEC above: here a value other than N switches the option on, there only S
    // does.
    LayoutsPorUso = guiadivida_Texto(QStringLiteral("RELUSADO"), QStringLiteral("S")) != QLatin1String("N");
}

// The position in this list is the origin number used by Pesquisar and ModulosDaOrigem. Entry 0
// must stay the combined one, as ModulosDaOrigem treats it apart.
QStringList TGuiaQuitacaoDivida::Origens()
{
    return {QStringLiteral("IPTU/BLQ"), QStringLiteral("PONF"), QStringLiteral("IPTU"), QStringLiteral("BLQ"),
            QStringLiteral("ZOC"),      QStringLiteral("DAV"),  QStringLiteral("WEXL")};
}

// 0 or a negative number stands for the two modules of the combined entry; the others map to their
// own text, so 3 gives BLQ alone. A number past the end gives a single empty text, not an empty
// list.
QStringList TGuiaQuitacaoDivida::ModulosDaOrigem(int origem)
{
    if (origem <= 0)
        return {QStringLiteral("IPTU"), QStringLiteral("BLQ")};
    return {Origens().value(origem)};
}

// D019 is the column Pesquisar filters on, so the result can be passed straight to it.
QString TGuiaQuitacaoDivida::InscricaoDaDivida(int refDivida)
{
    return ValorUnicoSQL(AliasPadrao, QStringLiteral("select D019 from KOLT_LDIVIDA where D000 = :DIVIDA"),
                         {{QStringLiteral("DIVIDA"), refDivida}})
        .toString()
        .trimmed();
}

// The previous items are dropped before the inscription is tested, so a blank one leaves an empty
// list and returns false. True means that at least one item was found.
bool TGuiaQuitacaoDivida::Pesquisar(const QString &inscricao, int origem)
{
    FItens.clear();
    FInscricao = inscricao.trimmed();
    FOrigem = origem;
    if (FInscricao.isEmpty())
        return false;
    TValoresSQL valores{{QStringLiteral("INSCRICAO"), FInscricao}};
    // Adds the module values to valores, so it must run before the loop that binds them.
    const QString condicaoOrigem = guiadivida_CondicaoOrigem(ModulosDaOrigem(origem), valores);
    QString sql;
    if (Divida) {
        // The test on ST_PENHORA sits in the join and not in the where, so a debt without such a
        // penhora still comes, with nulls in the last three columns. Unless DividasEmExecucao is
        // on, debts with an ID_EXECUCAO, or with a D016 other than N or null, are left out.
        sql = QStringLiteral(
                  "select D.D000, D.D001, D.D004, D.D009, coalesce(D.D010, 0), GPD.LIBERAR_GUIA, GP.NR_PENHORA, "
                  "GP.ANO_PENHORA from KOLT_LDIVIDA D "
                  "left join KOLT_PENHORA_DETALHE GPD on (GPD.ID_DIVIDA = D.D000 and 0 = "
                  "  (select GP2.ST_PENHORA from KOLT_PENHORA GP2 where GP2.ID_PENHORA = GPD.ID_PENHORA)) "
                  "left join KOLT_PENHORA GP on (GP.ID_PENHORA = GPD.ID_PENHORA) "
                  "where (D.D019 = :INSCRICAO) and (%1) and (D.D029 = 0)%2 order by D.D000")
                  .arg(condicaoOrigem,
                       DividasEmExecucao ? QString()
                                         : QStringLiteral(" and (D.ID_EXECUCAO is null) and (D.D016 = 'N' or D.D016 is null)"));
    } else {
        // Instalments come from the debts with D029 = 1, the opposite of the query above, through
        // the debt's carnês. Only instalments with STATUS 0 are taken, and debts with an
        // ID_EXECUCAO are left out whatever DividasEmExecucao says.
        sql = QStringLiteral("select P.REFERENCIAL_CARNE, P.REFERENCIAL, P.PARCELA, P.VENCIMENTO, P.VALOR "
                             "from KOLT_LDIVIDA D join KOLT_CARNES C on (C.REFERENCIAL_DADOS = D.D000) "
                             "join KOLT_PARCELAS P on (P.REFERENCIAL_CARNE = C.REFERENCIAL) "
                             "where (D.D019 = :INSCRICAO) and (%1) and (D.D029 = 1) and (P.STATUS = 0) "
                             "and (D.ID_EXECUCAO is null) order by P.REFERENCIAL_CARNE, P.PARCELA")
                  .arg(condicaoOrigem);
    }
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    for (const auto &valor : std::as_const(valores))
        consulta.Vincular(valor.first, valor.second);
    consulta.Executar();
    while (consulta.Proximo()) {
        TItemGuiaDivida item;
        // The column positions follow whichever select was built above; a change in one of them
        // must be repeated here.
        if (Divida) {
            item.Referencial = consulta.Valor(0).toInt();
            item.Origem = consulta.Valor(1).toString().trimmed();
            item.AnoCobranca = consulta.Valor(2).toString().trimmed();
            item.Valor = consulta.Valor(3).toDouble();
            item.ValorAtualizado = consulta.Valor(4).toDouble();
            // Only an explicit 0 blocks the debt. A null, which is also what a debt without a
            // penhora brings, leaves it free.
            item.BloqueadaPenhora = !consulta.Valor(5).isNull() && consulta.Valor(5).toInt() == 0;
            // Number and year joined for the message in Bloqueios: 15 and 2020 give "15/2020".
            if (!consulta.Valor(6).isNull())
                item.LotePenhora = consulta.Valor(6).toString() + QLatin1Char('/') + consulta.Valor(7).toString();
        } else {
            item.RefCarne = consulta.Valor(0).toInt();
            item.Referencial = consulta.Valor(1).toInt();
            item.Parcela = consulta.Valor(2).toInt();
            item.Vencimento = consulta.Valor(3).toDateTime().date();
            item.Valor = consulta.Valor(4).toDouble();
        }
        FItens.append(item);
    }
    return !FItens.isEmpty();
}

// Works on every item found, not on the chosen ones, and takes Referencial as the debt's D000,
// which holds only for a search made with Divida on. FItens is not read again here, so
// ValorAtualizado keeps its old figure until the next Pesquisar.
void TGuiaQuitacaoDivida::AtualizarDividas(int formula, const QDate &data)
{
    QList<int> dividas;
    for (const TItemGuiaDivida &item : std::as_const(FItens))
        dividas.append(item.Referencial);
    if (dividas.isEmpty())
        return;
    const std::unique_ptr<IAtualizaDivida> atualizador = TFabrica<IAtualizaDivida>::Criar();
    atualizador->SetExibeForm(false);
    atualizador->SetFormulaPadrao(formula);
    atualizador->SetCalculoObrigatorio(TParametrosPagamentos::Ler().AtualizacaoDividas == QLatin1String("0"));
    // Opened before the calculation, so the recalculated debts and the formula recorded for them
    // are confirmed together.
    TTransacao transacao(AliasPadrao);
    // The updater gets its debts before Preparar, and Calcular follows Preparar; keep this order.
    atualizador->SetConcatenacaoD000(JuntarReferencias(dividas));
    atualizador->Preparar(QDateTime(data, QTime(0, 0)));
    atualizador->Calcular();
    GravarFormulaAtualizacao(dividas, formula);
    transacao.Confirmar();
}

// An empty text means that the date is accepted; otherwise the text is the message to show. An
// invalid date is refused as well, and "today" is the server's, not the workstation's.
QString TGuiaQuitacaoDivida::RecusaData(const QDate &data) const
{
    if (data.isValid() && data >= ServerToday())
        return QString();
    return QStringLiteral("Data de ") + (Divida ? QStringLiteral("Atualização") : QStringLiteral("Vencimento"))
           + QStringLiteral(" deve ser maior que a data atual!");
}

QList<TOpcaoGuia> TGuiaQuitacaoDivida::FormulasAtualizacao()
{
    return guiadivida_Formulas(QStringLiteral("2"));
}

QList<TOpcaoGuia> TGuiaQuitacaoDivida::FormulasGuia()
{
    return guiadivida_Formulas(QStringLiteral("1, 4"));
}

// Gives the layouts in one of two forms: a plain list by description, or, with LayoutsPorUso,
// three groups under headings. The headings are entries too, with the codes -1, -2 and -3, so a
// caller must not take a negative code for a layout.
QList<TOpcaoGuia> TGuiaQuitacaoDivida::Layouts() const
{
    // The counter and the drawn mark serve only the grouping; what is returned is Opcao.
    struct TLayout { TOpcaoGuia Opcao; int Impressoes; bool Desenhado; };
    // Kept as a function because the query may have to run twice.
    const auto consultar = [this] {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("select REFERENCIAL, DESCRICAO, coalesce(NUMERO_IMPRESSAO, 0), "
                                         "case when RELATORIO is null then 0 else 1 end from UVE_RELATORIOS_ESPECIFICOS "
                                         "where (MODULO = :MODULO) and (TIPO = :TIPO) order by DESCRICAO, REFERENCIAL"));
        consulta.Vincular(QStringLiteral("MODULO"), Info.Modulo);
        // Debts and instalments have layouts of their own, told apart by this type.
        consulta.Vincular(QStringLiteral("TIPO"), Divida ? 7 : 8);
        consulta.Executar();
        QList<TLayout> layouts;
        while (consulta.Proximo())
            layouts.append({{consulta.Valor(0).toInt(), consulta.Valor(1).toString().trimmed()},
                            consulta.Valor(2).toInt(), consulta.Valor(3).toInt() == 1});
        return layouts;
    };
    QList<TLayout> layouts;
    try {
        layouts = consultar();
    } catch (const EBancoDados &) {
        // A database older than the print counters: their columns are
        // made and the query runs once more.
        CriarCamposContador();
        // Outside the try: if the query fails again, the error goes on to the caller.
        layouts = consultar();
    }
    QList<TOpcaoGuia> lista;
    if (!LayoutsPorUso) {
        for (const TLayout &layout : std::as_const(layouts))
            lista.append(layout.Opcao);
        return lista;
    }
    // The most printed first (by count, then description), at most three.
    QList<TLayout> usados;
    // A layout with no RELATORIO stored cannot enter the top group, however high its counter; it
    // falls into the second one.
    for (const TLayout &layout : std::as_const(layouts)) {
        if (layout.Impressoes > 0 && layout.Desenhado)
            usados.append(layout);
    }
    // The stable sort keeps the query's description order among equal counters. With A 5, B 9, C 5
    // and D 2, the top three are B, A and C, and D goes to the second group.
    std::stable_sort(usados.begin(), usados.end(),
                     [](const TLayout &a, const TLayout &b) { return a.Impressoes > b.Impressoes; });
    // Codes already shown at the top, so that the second group does not repeat them.
    QList<int> mais;
    lista.append({-1, QStringLiteral("   [Layouts mais utilizados]   ")});
    for (int i = 0; i < usados.size() && i < 3; ++i) {
        lista.append(usados.at(i).Opcao);
        mais.append(usados.at(i).Opcao.Codigo);
    }
    // The headings are added even when no layout follows them.
    lista.append({-2, QStringLiteral("   [Layouts já utilizados]   ")});
    for (const TLayout &layout : std::as_const(layouts)) {
        if (layout.Impressoes > 0 && !mais.contains(layout.Opcao.Codigo))
            lista.append(layout.Opcao);
    }
    lista.append({-3, QStringLiteral("   [Layouts não utilizados]   ")});
    // Takes the layouts without prints, drawn or not. Between them the three groups leave no
    // layout out.
    for (const TLayout &layout : std::as_const(layouts)) {
        if (layout.Impressoes <= 0)
            lista.append(layout.Opcao);
    }
    return lista;
}

QList<TItemGuiaDivida> TGuiaQuitacaoDivida::Escolhidos(const QList<int> &linhas, bool todos) const
{
    if (todos)
        return FItens;
    QList<TItemGuiaDivida> itens;
    for (int linha : linhas) {
        if (linha >= 0 && linha < FItens.size())
            itens.append(FItens.at(linha));
    }
    return itens;
}

QList<TBloqueioGuia> TGuiaQuitacaoDivida::Bloqueios(const QList<TItemGuiaDivida> &itens, bool todos) const
{
    QList<TBloqueioGuia> bloqueios;
    if (!Divida)
        return bloqueios;
    const std::unique_ptr<IProtesto> protesto = Protesto();
    for (const TItemGuiaDivida &item : itens) {
        if (item.BloqueadaPenhora)
            bloqueios.append({item.Referencial, QStringLiteral("Dívida em penhora e bloqueada para geração de guia. "
                                                               "Lote de Penhora: ")
                                                    + item.LotePenhora});
        if (protesto->EmProtesto(item.Referencial))
            bloqueios.append({item.Referencial, todos ? QStringLiteral("Dívida em protesto e bloqueada para geração de guia")
                                                      : QStringLiteral("Dívida em protesto")});
    }
    return bloqueios;
}

// Instalments take their fine, interest and correction from CalculaValores; debts go through the
// guide formula, which also yields a value per account. formulaGuia and modulo are used only for
// debts. An EKoltErro on either way comes out as an ERecusa that carries its message.
int TGuiaQuitacaoDivida::Gerar(const QList<TItemGuiaDivida> &itens, int formulaGuia, const QString &modulo,
                               const QDate &data, int responsavel)
{
    if (!Divida) {
        // The guide is tied to a carnê only when all the items belong to it. Items of carnês 40,
        // 40 and 41 give -1, and so does an empty list.
        int carne = itens.isEmpty() ? -1 : itens.first().RefCarne;
        for (const TItemGuiaDivida &item : itens) {
            if (item.RefCarne != carne)
                carne = -1;
        }
        try {
            TGeraLote guia(Info.Modulo, data, carne, 0, responsavel, QDate());
            guia.LoteDet().Modulo = Info.Modulo;
            for (const TItemGuiaDivida &item : itens) {
                // The additions are calculated for the date of the guide, while the principal is
                // the Valor that Pesquisar read.
                const TValoresParcela valores = CalculaValores(Info.Modulo, data, item.Referencial);
                // LoteDet is one record reused for every item: each pass sets its fields and Save
                // stores the detail. The guide's own Save comes once, after the last detail.
                guia.LoteDet().RefOrigem = item.Referencial;
                guia.LoteDet().DefinirValor(RoundDec(item.Valor, 2));
                guia.LoteDet().DefinirMulta(RoundDec(valores.Multa, 2));
                guia.LoteDet().DefinirJuros(RoundDec(valores.Juros, 2));
                guia.LoteDet().DefinirCorrecao(RoundDec(valores.Correcao, 2));
                guia.LoteDet().Save();
            }
            guia.Save();
            return guia.Lote().Referencial();
        } catch (const EKoltErro &erro) {
            throw ERecusa(QStringLiteral("Erro"), QStringLiteral("Ocorreu um erro ao gerar a guia de quitação:\r\r")
                                                      + erro.Mensagem());
        }
    }

    // The formula once per debt; each account's values added over the
    // debts, whatever position the account has in each run.
    QList<int> dividas;
    for (const TItemGuiaDivida &item : itens)
        dividas.append(item.Referencial);
    // Runs parallel to dividas: position i in both is the same debt, which the second half relies
    // on when it writes the details.
    QList<TValoresGuiaDivida> valores;
    TContasGuia contas;
    try {
        TFormulaGuia formula(formulaGuia);
        TLeitorDividaGuia leitor(AliasPadrao);
        TEntradaFormulaGuia entrada;
        entrada.Modulo = modulo;
        // Every run of the formula sees the complete list of debts; only Valores and RefDivida
        // change from one debt to the next.
        entrada.Dividas = JuntarReferencias(dividas);
        for (int divida : std::as_const(dividas)) {
            valores.append(leitor.ValoresAbertos(divida));
            entrada.Valores = valores.last();
            entrada.RefDivida = divida;
            const TContasGuia daDivida = formula.Calcular(entrada);
            for (int j = 0; j < daDivida.Contas.size(); ++j) {
                // Accounts are matched by their code and not by position. If one debt gives
                // account 10 with 5.00 and 20 with 3.00, and the next gives 20 with 4.00 and 30
                // with 1.00, the totals are 5.00, 7.00 and 1.00 for 10, 20 and 30.
                const int posicao = int(contas.Contas.indexOf(daDivida.Contas.at(j)));
                if (posicao < 0) {
                    contas.Contas.append(daDivida.Contas.at(j));
                    contas.Valores.append(daDivida.Valor(j));
                } else {
                    contas.Valores[posicao] += daDivida.Valor(j);
                }
            }
        }
    } catch (const EKoltErro &erro) {
        throw ERecusa(QStringLiteral("Erro ao executar fórmula"),
                      QStringLiteral("Ocorreu um erro ao executar a fórmula de guia:\r\r") + erro.Mensagem());
    }
    // The guide is started only after the formula has run for every debt, so a formula error stops
    // the work before there is a guide. The separate try also gives each stage its own message.
    try {
        TGeraLote guia(Info.Modulo, data, -1, 1, responsavel, QDate());
        guia.LoteDet().Modulo = Info.Modulo;
        for (int i = 0; i < dividas.size(); ++i) {
            guia.LoteDet().RefOrigem = dividas.at(i);
            // Imposto and Taxa go into the detail as a single principal; the other three parts
            // keep fields of their own.
            guia.LoteDet().DefinirValor(RoundDec(valores.at(i).Imposto + valores.at(i).Taxa, 2));
            guia.LoteDet().DefinirJuros(valores.at(i).Juros);
            guia.LoteDet().DefinirCorrecao(valores.at(i).Correcao);
            guia.LoteDet().DefinirMulta(valores.at(i).Multa);
            guia.LoteDet().Save();
        }
        for (int j = 0; j < contas.Contas.size(); ++j) {
            guia.LoteMov().Conta = contas.Contas.at(j);
            // Rounded once, after the sum over the debts: three shares of 0.333 add to 0.999 and
            // give 1.00, where rounding each one first would give 0.99.
            guia.LoteMov().DefinirValor(RoundDec(contas.Valores.at(j), 2));
            guia.LoteMov().Save();
        }
        // Closes the guide after its details and account movements have been stored; the reference
        // returned is read only after this.
        guia.Save();
        return guia.Lote().Referencial();
    } catch (const EKoltErro &erro) {
        throw ERecusa(QStringLiteral("Erro"),
                      QStringLiteral("Ocorreu um erro ao gerar a guia de quitação:\r\r") + erro.Mensagem());
    }
}
