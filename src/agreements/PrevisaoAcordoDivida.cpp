/*
 * Turns the state of the agreement wizard into printable forecasts. A build first copies or
 * queries the chosen debts; for the forecast models it then reads the wizard's schemes and due
 * dates into plain lists, lets GeraImpressaoPrev compute the lines and stores them in a table
 * handed to the report with the debts and a common header. The data sets are members shared by
 * successive prints: each build refills the ones it uses, so they hold what the last build put
 * there. Formula, Responsavel, DataSimulacao and Detalhada are read while a report is being built
 * and have to be set before that.
 */
#include "PrevisaoAcordoDivida.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "FuncoesMatematicas.h"
#include "Info.h"
#include "JanelasImpressao.h"
#include "PaginasPreparadas.h"
#include "Parametros.h"
#include "ParametrosPagamentos.h"
#include "ProcessarDados.h"
#include "Q_PrevisaoAcordo.h"
#include "RelatorioLayout.h"
#include "relPrevAcordoCobranca.h"

#include <QSet>

namespace {

const QString prevdiv_Modulo = QStringLiteral("KOLT");

// The debts of the models, with the current value with fees when asked
// and the collection month before its year. %1 the current value, %2 the
// debts (numbers of the wizard's own list).
const QString prevdiv_SQLDividas = QStringLiteral(
    "select d.D001 as MODULO, d.D019 as INSCRICAO, d.D017 as IDA, d.D021 as MES, d.D000 as REFDIVIDA, "
    "d.D009 as VALORINICIAL, coalesce(d.D034, 0) as VALORMULTA, coalesce(d.D035, 0) as VALORJUROS, "
    "coalesce(d.D036, 0) as VALORCORRECAO, coalesce(d.D042, 0) as VALORHONORARIO, d.D004 as ANOCOBRANCA, "
    "d.D045 as ANODEBITO, d.D025 as DTATUALIZACAO, d.D010 as VALORATUAL, %1 as VALORATUALCALC, "
    "case when coalesce(d.D021, 0) <> 0 "
    "then trim(cast(d.D021 as varchar(6))) || '/' || trim(cast(d.D004 as varchar(6))) "
    "else trim(cast(d.D004 as varchar(6))) end as COBRANCA, "
    "(select trim(e.PR_EXECUCAO) || '/' || cast(e.PR_EXECUCAO_ANO as varchar(4)) from KOLT_EXECUCAO e "
    "where e.ID_EXECUCAO = d.ID_EXECUCAO) as PROCESSO, "
    "m.REFERENCIAL as REFERENCIAL_MOB, "
    "(select max(t.DESCRICAO) from ZEQ_TRIBUTOS t where t.TRIBUTO = d.D020 and t.MODULO = d.D001) as TRIBUTO "
    "from KOLT_LDIVIDA d "
    "left join DRYX_MOBILIARIO m on (d.D001 = 'PONF' and m.M000 = d.D019) "
    "where d.D029 = 0 and d.D000 in (%2) order by d.D019, d.D045, d.D000");

QString prevdiv_Ordinal(int n)
{
    return QString::number(n) + QStringLiteral("ª");
}

// Rounding the equal share to cents before it is multiplied back is what leaves a remainder for
// one instalment to take up.
double prevdiv_RD(double valor)
{
    return RoundDec(valor, 2);
}

// An empty optional becomes a null QVariant, so the table can tell a line without a value from one
// whose value is 0.
QVariant prevdiv_Valor(const std::optional<double> &valor)
{
    return valor ? QVariant(*valor) : QVariant();
}

// The computed line i of the chosen scheme.
void prevdiv_Calculada(TLinhaPrevisao &l, int i, bool Grupo, int AMaxParc, bool unico, bool restoNaUltima,
                       const QList<TParcelaPrevisao> &vencimentos)
{
    // Finds an instalment by its number, not by its position in the list. A number that is not
    // there gives an empty value, so a gap does not read as 0.
    const auto valor = [&vencimentos](int parcela) -> std::optional<double> {
        for (const TParcelaPrevisao &p : vencimentos) {
            if (p.Parcela == parcela)
                return p.Valor;
        }
        return std::nullopt;
    };
    // A grouped scheme of one instalment has only a first instalment. Without the early return the
    // same amount would also land in ValorSoma and be shown twice.
    if (AMaxParc == 1 && Grupo) {
        l.ValorSoma.reset();
        if (const auto v = valor(1))
            l.ValorDP = prevdiv_RD(*v);
        return;
    }
    if (unico) {
        if (const auto v = valor(1))
            l.ValorDP = prevdiv_RD(*v);
    }
    if (const auto v = valor(i))
        l.ValorSoma = prevdiv_RD(*v);
    // The date belongs to instalment i, so on a grouped line it is the due date of the last
    // instalment.
    for (const TParcelaPrevisao &p : vencimentos) {
        if (p.Parcela == i)
            l.DataVenc = p.Vencimento;
    }
    if (!(restoNaUltima && unico))
        return;
    // Separates the last instalment from the ones before it. With 33.33, 33.33 and 33.34 the walk
    // leaves 33.33 in ValorSoma and, as instalment 3 differs, puts 33.34 in ValorUltima. When the
    // last two are equal ValorUltima stays empty, which GeraImpressaoPrev reads as no separate
    // last instalment.
    for (int c = 1; c <= i; ++c) {
        const std::optional<double> v = valor(c);
        if (c < i) {
            l.ValorSoma = v;
        } else if (l.ValorSoma != v) {
            l.ValorUltima = v;
        } else {
            l.ValorSoma = v;
        }
    }
}

// The forecast line i from the scheme's total.
void prevdiv_Prevista(TLinhaPrevisao &l, int i, bool Grupo, bool unico, bool restoNaUltima, double total,
                      const QList<double> &formula)
{
    double parte = 0;
    // Each pass overwrites the same columns, so ValorSoma ends with the latest value written. For
    // a grouped line of 100 in 3 with the remainder last, c = 1 gives 33.33, moved to ValorDP; c =
    // 2 leaves 33.33 in ValorSoma; c = 3 puts 33.34 in ValorUltima.
    for (int c = 1; c <= i; ++c) {
        if (c == 1)
            parte = prevdiv_RD(total / i);
        // Formula values replace the equal split and leave ValorUltima empty. A position past the
        // end of the list gives 0, the default of value().
        if (!formula.isEmpty()) {
            l.ValorSoma = formula.value(c - 1);
        } else if ((c == 1 && !restoNaUltima) || (c == i && restoNaUltima)) {
            // The remainder instalment takes what the other i - 1 parts leave, 100 - 2 * 33.33 =
            // 33.34, so that the instalments add up to the total. With the remainder first this
            // runs at c = 1.
            l.ValorUltima = prevdiv_RD(total - (i - 1) * parte);
        } else {
            l.ValorSoma = parte;
        }
        // With one or two instalments there is no middle range, so the last value moves to
        // ValorSoma: 100 in 2 with the remainder last prints as 50 first and 50 remaining, with no
        // third column.
        if (c == i && i < 3 && l.ValorUltima && *l.ValorUltima != 0) {
            l.ValorSoma = l.ValorUltima;
            l.ValorUltima.reset();
        }
        // Has to come after the move above: for a single instalment the value reaches ValorSoma
        // there and only then can go on to ValorDP. ValorSoma is cleared so that later passes fill
        // it with the remaining instalments.
        if (c == 1 && Grupo && !unico && restoNaUltima) {
            l.ValorDP = l.ValorSoma ? std::optional<double>(prevdiv_RD(*l.ValorSoma)) : std::nullopt;
            // With the remainder first, the value computed at c = 1 is the first instalment's.
            // From three instalments on ValorUltima stays filled as well, so GeraImpressaoPrev
            // also looks at restoNaUltima for the range label and CriarModelo ties the last column
            // to the same setting.
            l.ValorSoma.reset();
        } else if (c == 1 && l.ValorUltima && *l.ValorUltima > 0) {
            l.ValorDP = prevdiv_RD(*l.ValorUltima);
            l.ValorSoma.reset();
        } else if (c == 1 && !unico) {
            l.ValorDP = l.ValorSoma ? std::optional<double>(prevdiv_RD(*l.ValorSoma)) : std::nullopt;
            l.ValorSoma.reset();
        }
    }
}

} // namespace

QList<TLinhaPrevisao> GeraImpressaoPrev(bool Grupo, int ANParc, int AMaxParc, int AMinParc,
                                        const QList<TEsquemaPrevisao> &esquemas,
                                        const QList<TParcelaPrevisao> &vencimentos,
                                        const TListaValoresAcordo &listaValor, bool restoNaUltima)
{
    QList<TLinhaPrevisao> linhas;
    const bool unico = AMinParc == AMaxParc;
    for (int i = AMinParc; i <= AMaxParc; ++i) {
        TLinhaPrevisao l;
        l.QTD = i;
        // The total stays 0 when no scheme has i instalments; with several, the first one counts.
        double total = 0;
        for (const TEsquemaPrevisao &e : esquemas) {
            if (e.Parcelas == i) {
                total = e.Total;
                break;
            }
        }
        // The list of formula values is indexed from 0, so entry i - 1 belongs to the scheme of i
        // instalments.
        if (ANParc != 0)
            prevdiv_Calculada(l, i, Grupo, AMaxParc, unico, restoNaUltima, vencimentos);
        else
            prevdiv_Prevista(l, i, Grupo, unico, restoNaUltima, total, listaValor.value(i - 1));

        // Read only after the line is computed, because the labels depend on whether a separate
        // last value came out.
        const bool ultima = l.ValorUltima.has_value();
        if (Grupo) {
            l.ParcDP = prevdiv_Ordinal(1);
            if (i > 1) {
                // The range stops before a separate last instalment. For i = 4 with one it is "2ª
                // à 3ª" and ParcUltima is "4ª"; without one it is "2ª à 4ª". For i = 3 with one,
                // only "2ª" is left, so no range is written.
                if (i == 2 || (i == 3 && ultima && restoNaUltima))
                    l.ParcSoma = prevdiv_Ordinal(2);
                else
                    l.ParcSoma = QStringLiteral("2ª à ") + prevdiv_Ordinal(ultima && restoNaUltima ? i - 1 : i);
                l.ParcUltima = ultima ? prevdiv_Ordinal(i) : QString();
            }
        } else {
            l.ParcSoma = prevdiv_Ordinal(i);
        }
        linhas.append(l);
    }
    return linhas;
}

TPrevisaoAcordoDivida::TPrevisaoAcordoDivida(TProcessarDados &assistente)
    : FAssistente(assistente), FMD_Impressao(QStringLiteral("MD_Impressao")), FquImpressao(QStringLiteral("quImpressao")),
      FTBM_Impressao(QStringLiteral("TBM_Impressao"))
{
    // The default holds all ten codes, 0 to 4 for normal use and 5 to 9 for a simulation, so
    // without the parameter each entry is allowed.
    FRelacDiv = ParametroValor(QStringLiteral("RELACDIV"), prevdiv_Modulo, QStringLiteral("0,1,2,3,4,5,6,7,8,9")).toString();
    FCalcHono = ParametroValor(QStringLiteral("CALCHONO"), prevdiv_Modulo, QStringLiteral("N")).toString().trimmed()
                == QLatin1String("S");
    // The parameter says whether the remainder goes first; the code here works with the opposite
    // sense.
    FRestoNaUltima = !TParametrosPagamentos::Ler().RestoNaPrimeira;
    // Only a starting value; the window may set another date before printing.
    DataSimulacao = assistente.DataCalculo().date();

    // The field name doubles as its label. MontarTabela writes by these names, so a renamed field
    // has to change in both places.
    const auto campo = [this](const char *nome, QMetaType::Type tipo, const QString &formato = QString()) {
        TCampo c = NovoCampo(QString::fromLatin1(nome), tipo, QString::fromLatin1(nome));
        c.FormatoExibicao = formato;
        FTBM_Impressao.AdicionarCampo(c);
    };
    const QString moeda = QStringLiteral(",0.00");
    campo("ValorDP", QMetaType::Double, moeda);
    campo("ValorSoma", QMetaType::Double, moeda);
    campo("ParcDP", QMetaType::QString);
    campo("ParcSoma", QMetaType::QString);
    campo("QTD", QMetaType::Int);
    campo("Parc", QMetaType::Int);
    campo("DataVenc", QMetaType::QDate);
    campo("ValorUltima", QMetaType::Double, moeda);
    campo("ParcUltima", QMetaType::QString);
    FTBM_Impressao.CriarDados();
}

TPrevisaoAcordoDivida::~TPrevisaoAcordoDivida() = default;

bool TPrevisaoAcordoDivida::Permitida(TEntrada entrada) const
{
    // The enum's numeric values are the codes stored in RELACDIV. Reordering TEntrada, or adding a
    // sixth entry, would change what existing parameters allow or make the two code ranges
    // overlap.
    return RelatorioPrevisaoPermitido(FRelacDiv, int(entrada), int(entrada) + 5, FAssistente.Simulacao());
}

void TPrevisaoAcordoDivida::PrepararImpressao()
{
    TConjuntoDados &grade = FAssistente.Dividas();
    FMD_Impressao.Fechar();
    FMD_Impressao.RemoverCampos();
    // The structure is copied from the grid at each print, in the grid's field order. The copy
    // loop below relies on that order, using one index for both sides.
    for (const TCampo &c : grade.Campos())
        FMD_Impressao.AdicionarCampo(NovoCampo(c.Nome, c.Tipo, c.Rotulo));
    FMD_Impressao.CriarDados();
    const QList<int> escolhidas = FAssistente.Selecionadas();
    const int d000 = grade.IndiceCampo(QStringLiteral("D000"));
    // Rows follow the order of the selection, not that of the grid. A chosen number that the grid
    // lacks adds no row, and the break keeps a repeated grid row from being copied twice.
    for (const int divida : escolhidas) {
        for (int linha = 0; linha < grade.rowCount(); ++linha) {
            if (grade.data(grade.index(linha, d000), Qt::EditRole).toInt() != divida)
                continue;
            FMD_Impressao.Adicionar();
            for (int c = 0; c < grade.Campos().size(); ++c)
                FMD_Impressao.DefinirValor(c, grade.data(grade.index(linha, c), Qt::EditRole));
            FMD_Impressao.Gravar();
            break;
        }
    }
    FMD_Impressao.Primeiro();
}

void TPrevisaoAcordoDivida::AbrirDividas()
{
    QStringList numeros;
    for (const int divida : FAssistente.Selecionadas())
        numeros << QString::number(divida);
    // An empty IN list is a syntax error in SQL, so an empty selection asks for number -1 instead.
    if (numeros.isEmpty())
        numeros << QStringLiteral("-1");
    // Both parts are coalesced because a null fee would otherwise make the whole sum null: 100
    // with no fee stays 100, and with a fee of 10 gives 110.
    const QString atual = FCalcHono ? QStringLiteral("coalesce(d.D010, 0) + coalesce(d.D042, 0)") : QStringLiteral("d.D010");
    FquImpressao.Fechar();
    FquImpressao.DefinirConexao(AliasPadrao);
    FquImpressao.DefinirSQL(prevdiv_SQLDividas.arg(atual, numeros.join(u',')));
    FquImpressao.Abrir();
    FquImpressao.LerTodas();
    FquImpressao.Primeiro();
}

void TPrevisaoAcordoDivida::MontarTabela(TEntrada modelo)
{
    QList<TEsquemaPrevisao> esquemas;
    TConjuntoDados &previa = FAssistente.Previa();
    for (int linha = 0; linha < previa.rowCount(); ++linha) {
        const auto valor = [&previa, linha](const char *campo) {
            return previa.data(previa.index(linha, previa.IndiceCampo(QString::fromLatin1(campo))), Qt::EditRole);
        };
        esquemas.append({valor("Parcelas").toInt(), valor("Total").toDouble()});
    }
    QList<TParcelaPrevisao> vencimentos;
    TConjuntoDados &tabela = FAssistente.TabelaVencimentos();
    for (int linha = 0; linha < tabela.rowCount(); ++linha) {
        const auto valor = [&tabela, linha](const char *campo) {
            return tabela.data(tabela.index(linha, tabela.IndiceCampo(QString::fromLatin1(campo))), Qt::EditRole);
        };
        vencimentos.append({valor("Parcela").toInt(), valor("Vencimento").toDate(), valor("Valor").toDouble()});
    }
    // The number of due-date rows is taken as the number of instalments of the chosen scheme.
    const int escolhido = int(vencimentos.size());
    QList<TLinhaPrevisao> linhas;
    switch (modelo) {
    case Modelo1:
        // ANParc 0 forecasts one line for each count from 1 to the number of preview rows; the
        // totals are then looked up by instalment count, not by row.
        linhas = GeraImpressaoPrev(true, 0, int(esquemas.size()), 1, esquemas, vencimentos, FAssistente.ListaValor(),
                                   FRestoNaUltima);
        break;
    case Modelo2:
        // Equal minimum and maximum give a single line, the chosen scheme, computed from its real
        // instalments.
        linhas = GeraImpressaoPrev(true, escolhido, escolhido, escolhido, esquemas, vencimentos,
                                   FAssistente.ListaValor(), FRestoNaUltima);
        break;
    default:
        // Ungrouped, with one line per instalment; without due dates the range 1 to 0 gives no
        // line.
        linhas = GeraImpressaoPrev(false, escolhido, escolhido, 1, esquemas, vencimentos, FAssistente.ListaValor(),
                                   FRestoNaUltima);
        break;
    }
    FTBM_Impressao.Esvaziar();
    for (const TLinhaPrevisao &l : linhas) {
        FTBM_Impressao.Adicionar();
        // The counter is not reset between builds: after a print of three lines the next one
        // starts at 4. Parc therefore gives an order, not an instalment number.
        FTBM_Impressao.DefinirValor(QStringLiteral("Parc"), ++FIdOrdemParc);
        FTBM_Impressao.DefinirValor(QStringLiteral("QTD"), l.QTD);
        FTBM_Impressao.DefinirValor(QStringLiteral("ParcDP"), l.ParcDP);
        FTBM_Impressao.DefinirValor(QStringLiteral("ValorDP"), prevdiv_Valor(l.ValorDP));
        FTBM_Impressao.DefinirValor(QStringLiteral("ParcSoma"), l.ParcSoma);
        FTBM_Impressao.DefinirValor(QStringLiteral("ValorSoma"), prevdiv_Valor(l.ValorSoma));
        FTBM_Impressao.DefinirValor(QStringLiteral("ParcUltima"), l.ParcUltima);
        FTBM_Impressao.DefinirValor(QStringLiteral("ValorUltima"), prevdiv_Valor(l.ValorUltima));
        FTBM_Impressao.DefinirValor(QStringLiteral("DataVenc"), l.DataVenc.isValid() ? QVariant(l.DataVenc) : QVariant());
        FTBM_Impressao.Gravar();
    }
    FTBM_Impressao.Primeiro();
}

int TPrevisaoAcordoDivida::PrimeiraDivida()
{
    const QList<int> escolhidas = FAssistente.Selecionadas();
    // The first chosen debt stands for the whole agreement in the header; the reference debt takes
    // its place when nothing is chosen.
    return escolhidas.isEmpty() ? FAssistente.DividaReferencia() : escolhidas.first();
}

QString TPrevisaoAcordoDivida::ModuloReferencia()
{
    // Trimmed because the result is compared with "PONF", which a blank-padded value would not
    // match.
    return ValorUnicoSQL(AliasPadrao, QStringLiteral("select D001 from KOLT_LDIVIDA where D000 = :DIVIDA"),
                         {{QStringLiteral("DIVIDA"), PrimeiraDivida()}})
        .toString()
        .trimmed();
}

TCabecalhoPrevisao TPrevisaoAcordoDivida::Cabecalho()
{
    TCabecalhoPrevisao c;
    const QString modulo = ModuloReferencia();
    c.Inscricao = LinhaInscricao(FAssistente.InscricaoReferencia(), modulo);
    c.Titulo = TituloPrevisao(FAssistente.Simulacao(), DataSimulacao, Formula, Info.Usuario);
    c.Responsavel = Responsavel;
    // For a business the header names the current end of its successor chain, not the debtor
    // person of the debt. The early return keeps the person query below from replacing it.
    if (modulo == QLatin1String("PONF")) {
        const QVariant empresa = ValorUnicoSQL(
            AliasPadrao,
            QStringLiteral("select m.REFERENCIAL from KOLT_LDIVIDA d join DRYX_MOBILIARIO m on (m.M000 = d.D019) "
                           "where d.D000 = :DIVIDA"),
            {{QStringLiteral("DIVIDA"), PrimeiraDivida()}});
        const TSucessorAtual atual = SucessorAtual(empresa.toInt());
        c.Contribuinte = atual.Contribuinte;
        c.Endereco = atual.Endereco;
        c.Bairro = atual.Bairro;
        c.Cidade = atual.Cidade;
        c.Estado = atual.Estado;
        return c;
    }
    c.Contribuinte = ValorUnicoSQL(AliasPadrao,
                                   QStringLiteral("select p.NOME_RAZAO from KOLT_LDIVIDA d join ROJ_PESSOA p on "
                                                  "(p.ID_PESSOA = d.D011) where d.D000 = :DIVIDA"),
                                   {{QStringLiteral("DIVIDA"), PrimeiraDivida()}})
                         .toString()
                         .trimmed();
    const TEnderecoDivida e = EnderecoDivida(PrimeiraDivida());
    c.Endereco = e.Endereco;
    c.Bairro = e.Bairro;
    c.Cidade = e.Cidade;
    c.Estado = e.Estado;
    return c;
}

std::unique_ptr<TQ_PrevisaoAcordo> TPrevisaoAcordoDivida::CriarPrevisaoFixa()
{
    // The debt copy has to be filled before the report is built on it.
    PrepararImpressao();
    return std::make_unique<TQ_PrevisaoAcordo>(FMD_Impressao, FAssistente.Previa(), Cabecalho(), Detalhada, FCalcHono);
}

std::unique_ptr<TrelPrevAcordoCobranca> TPrevisaoAcordoDivida::CriarModelo(TEntrada modelo)
{
    // Both data sets are filled before the report is created, and the columns chosen below have to
    // match the columns MontarTabela fills for the same model.
    AbrirDividas();
    MontarTabela(modelo);
    TColunasCobranca colunas;
    colunas.CorrecaoMultaJuros = Detalhada;
    colunas.Honorarios = FCalcHono;
    switch (modelo) {
    case Modelo1:
        colunas.UltimaParcela = FRestoNaUltima;
        break;
    case Modelo2:
        colunas.UltimaParcela = FRestoNaUltima;
        colunas.Numero = false;
        break;
    default:
        // Ungrouped lines have no ParcDP label and stand for one instalment each, so the due date
        // is shown in place of the first-instalment column.
        colunas.Numero = false;
        colunas.PrimeiraParcela = false;
        colunas.Vencimento = true;
        break;
    }
    return std::make_unique<TrelPrevAcordoCobranca>(FquImpressao, FTBM_Impressao, Cabecalho(), colunas);
}

void TPrevisaoAcordoDivida::Imprimir(TEntrada entrada)
{
    // The fixed forecast has its own report class; any other entry goes through CriarModelo, whose
    // default branch also takes Layout.
    if (entrada == PrevisaoFixa) {
        const std::unique_ptr<TQ_PrevisaoAcordo> relatorio = CriarPrevisaoFixa();
        JanelasImpressao()->Visualizar(relatorio->Relatorio().PrepararPaginas());
        return;
    }
    const std::unique_ptr<TrelPrevAcordoCobranca> relatorio = CriarModelo(entrada);
    JanelasImpressao()->Visualizar(relatorio->Relatorio().PrepararPaginas());
}
