/*
 * Builds a taxpayer's debt report entirely in memory and hands it to the layout engine. The
 * constructor first loads the registrations, then fills one dataset of rows and one of headers for
 * each of the four blocks, and last composes the bands that print them. Most rows come from SQL
 * run once per registration, while the ZOC rows and the final total come from the
 * TDebitosContribuinte the caller passes in. Bands and datasets find each other by name, and the
 * rows are tied to their registration by INSCRICAO, so names and field must agree between the
 * reading half and the layout half.
 */
#include "RelDebitosContribuinte.h"

#include "ArquivoIni.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "DebitosContribuinte.h"
#include "FuncoesTexto.h"
#include "RelatorioLayout.h"

#include <QLocale>
#include <QSet>

namespace {

// The name links the dataset, the bands whose Dados carries it and its registration with the
// report in Montar.
const QString reldeb_Cadastros = QStringLiteral("qryCadastros");
// Indexed by TBloco, so the order here and in reldeb_Titulos must follow that enum. The header
// dataset of a block takes the same name plus "Cab".
const std::array<QString, 4> reldeb_Blocos{QStringLiteral("qryDividaAtiva"), QStringLiteral("qryIptu"),
                                           QStringLiteral("qryIss"), QStringLiteral("qryZoc")};
const std::array<QString, 4> reldeb_Titulos{QStringLiteral("Dívida Ativa"), QStringLiteral("IPTU"), QStringLiteral("ISS"),
                                            QStringLiteral("ZOC")};

// The taxpayer's properties, as owner (I001) or as promissory buyer (I011,
// kept as text), and his businesses, with their streets and districts; a
// registration without a street still prints.
const QString reldeb_SQLCadastros = QStringLiteral(
    "select i.I000 as INSCRICAO, cast('I' as char(1)) as TIPO, po.NOME_RAZAO as PROPRIETARIO, "
    "pc.NOME_RAZAO as COMPROMISSARIO, l.L003 as PREFIXO, l.L004 as LOGRADOURO, l.L006 as SETOR, b.B001 as BAIRRO, "
    "b.B002 as REGIAO from DRYX_IMOVEIS i "
    "left join ROJ_PESSOA po on po.ID_PESSOA = i.I001 "
    "left join ROJ_PESSOA pc on cast(pc.ID_PESSOA as varchar(11)) = i.I011 "
    "left join DRYX_LOGRA l on l.REFERENCIAL = i.I002 "
    "left join DRYX_BAIRROS b on b.B000 = l.L005 "
    "where %1 "
    "union all "
    "select m.M000, cast('M' as char(1)), p.NOME_RAZAO, cast(null as varchar(60)), l.L003, l.L004, l.L006, b.B001, "
    "b.B002 from DRYX_MOBILIARIO m "
    "left join ROJ_PESSOA p on p.ID_PESSOA = m.M001 "
    "left join DRYX_LOGRA l on l.REFERENCIAL = m.M015 "
    "left join DRYX_BAIRROS b on b.B000 = l.L005 "
    "where m.M001 = :PESSOA or m.M012 = :PESSOA "
    "order by 1");

// The overdue instalments of the agreements of the inscription's debts that
// are open, in agreement or in execution (each agreement under the debt it
// was made from), whatever the carnê's status.
const QString reldeb_SQLAcordos = QStringLiteral(
    "select c.REFERENCIAL, p.PARCELA, p.VALOR, p.VENCIMENTO, l.D004, p.STATUS, l.D029 from KOLT_LDIVIDA l "
    "join KOLT_CARNES c on ((c.REFERENCIAL = l.D012) and (c.REFERENCIAL_DADOS = l.D000)) "
    "join KOLT_PARCELAS p on p.REFERENCIAL_CARNE = c.REFERENCIAL "
    "where l.D019 = :INSCRICAO and l.D029 < 3 and p.VENCIMENTO <= :AGORA and p.PARCELA > 0 "
    "and (p.STATUS < 4 or p.STATUS > 6) and p.STATUS <> 12 "
    "order by p.VENCIMENTO, c.REFERENCIAL, p.PARCELA");

// The inscription's debts without agreement, open or in execution, at
// their current value, as the list holds them.
const QString reldeb_SQLSemAcordo = QStringLiteral(
    "select D010, D004, D029 from KOLT_LDIVIDA where D019 = :INSCRICAO and D029 in (0, 2) and D009 > 0 and D010 > 0 "
    "order by D004, D000");

// %1 receives TDebitosContribuinte::RegraVencidas(), glued right after the last condition, so the
// fragment has to bring its own leading " and". The :AGORA that LerBlocos binds is not written
// here either; it comes with that fragment. LerParcelas reads the columns by position, so their
// order is shared with reldeb_SQLIss.
const QString reldeb_SQLIptu = QStringLiteral(
    "select c.REFERENCIAL, p.PARCELA, p.VALOR, p.VENCIMENTO, c.COMPETENCIA, p.STATUS, c.STATUS from DRYX_IMOVEIS i "
    "join IPTU_DADOS_ANUAIS d on d.REFERENCIAL_IMOVEIS = i.REFERENCIAL "
    "join IPTU_CARNES c on c.REFERENCIAL_DADOS = d.REFERENCIAL "
    "join IPTU_PARCELAS p on p.REFERENCIAL_CARNE = c.REFERENCIAL "
    "where i.I000 = :INSCRICAO and c.STATUS between 2 and 5%1 order by p.VENCIMENTO, c.REFERENCIAL, p.PARCELA");

// Same column order as reldeb_SQLIptu, since LerParcelas reads both. Here the carnê's status is
// only selected for printing, while the IPTU query also filters on it.
const QString reldeb_SQLIss = QStringLiteral(
    "select c.REFERENCIAL, p.PARCELA, p.VALOR, p.VENCIMENTO, c.COMPETENCIA, p.STATUS, c.STATUS from DRYX_MOBILIARIO m "
    "join PONF_DADOS_ANUAIS d on d.REFERENCIAL_MOBILIARIO = m.REFERENCIAL "
    "join PONF_CARNES c on c.REFERENCIAL_DADOS = d.REFERENCIAL "
    "join PONF_PARCELAS p on p.REFERENCIAL_CARNE = c.REFERENCIAL "
    "where m.M000 = :INSCRICAO%1 order by p.VENCIMENTO, c.REFERENCIAL, p.PARCELA");

// Row height in millimetres, the unit Montar measures the page in; band heights and vertical
// positions are multiples of it.
constexpr double reldeb_Linha = 4.5;
constexpr double reldeb_Pontos = 8;

// Turns the debt's D029 into text. Both debt queries let through only values below 3, so the
// default branch answers just for a negative status.
QString reldeb_SituacaoDivida(int status)
{
    switch (status) {
    case 0: return QStringLiteral("Em Aberto");
    case 1: return QStringLiteral("Em Acordo");
    case 2: return QStringLiteral("Em Execução");
    default: return QStringLiteral("Indenifido");
    }
}

// The four blocks share one structure, so that reldeb_Linha_ can write to any of them and Montar
// can pick columns by name. INSCRICAO must stay the first field, because LerBlocos reads it as
// column 0 when it builds the headers.
std::unique_ptr<TConjuntoDados> reldeb_NovoBloco(const QString &nome)
{
    auto dados = std::make_unique<TConjuntoDados>(nome);
    dados->AdicionarCampo(NovoCampo(QStringLiteral("INSCRICAO"), QMetaType::QString, QStringLiteral("Inscrição")));
    dados->AdicionarCampo(NovoCampo(QStringLiteral("REFCARNE"), QMetaType::Int, QStringLiteral("Carnê")));
    dados->AdicionarCampo(NovoCampo(QStringLiteral("PARCELA"), QMetaType::Int, QStringLiteral("Parcela")));
    dados->AdicionarCampo(NovoCampo(QStringLiteral("VALOR"), QMetaType::Double, QStringLiteral("Valor")));
    dados->AdicionarCampo(NovoCampo(QStringLiteral("VENCIMENTO"), QMetaType::QDate, QStringLiteral("Vencimento")));
    dados->AdicionarCampo(NovoCampo(QStringLiteral("COMPETENCIA"), QMetaType::QString, QStringLiteral("Competência")));
    dados->AdicionarCampo(NovoCampo(QStringLiteral("V_STATUS"), QMetaType::QString, QStringLiteral("Situação da parcela")));
    dados->AdicionarCampo(NovoCampo(QStringLiteral("SITUACAO"), QMetaType::QString, QStringLiteral("Situação")));
    dados->CriarDados();
    return dados;
}

// Appends one complete row; the values have to be set between Adicionar and Gravar. The carnê, the
// instalment and the due date are variants so that a debt without agreement can leave them null.
void reldeb_Linha_(TConjuntoDados &dados, const QString &inscricao, const QVariant &carne, const QVariant &parcela,
                   double valor, const QVariant &vencimento, const QString &competencia, const QString &statusParcela,
                   const QString &situacao)
{
    dados.Adicionar();
    dados.DefinirValor(QStringLiteral("INSCRICAO"), inscricao);
    dados.DefinirValor(QStringLiteral("REFCARNE"), carne);
    dados.DefinirValor(QStringLiteral("PARCELA"), parcela);
    dados.DefinirValor(QStringLiteral("VALOR"), valor);
    dados.DefinirValor(QStringLiteral("VENCIMENTO"), vencimento);
    dados.DefinirValor(QStringLiteral("COMPETENCIA"), competencia);
    dados.DefinirValor(QStringLiteral("V_STATUS"), statusParcela);
    dados.DefinirValor(QStringLiteral("SITUACAO"), situacao);
    dados.Gravar();
}

// The caption doubles as the component's name. Alignment is left at the label's default, and
// Montar overrides it for the column titles.
TComponenteLayout reldeb_Texto(const QString &texto, const QRectF &caixa, bool negrito = true)
{
    TComponenteLayout c = TComponenteLayout::Rotulo(texto, caixa, reldeb_Pontos, negrito);
    c.Nome = texto;
    return c;
}

TComponenteLayout reldeb_Campo(const QString &dados, const QString &campo, const QRectF &caixa,
                               Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter, const QString &mascara = QString())
{
    return TComponenteLayout::CampoDe(dados, campo, caixa, reldeb_Pontos, alinhamento, mascara);
}

// A column of a block: its caption, its field, where it starts and how
// wide it is.
struct reldeb_Coluna
{
    // Rotulo is decoded as UTF-8 because it holds accents, Campo as Latin-1 because it is a plain
    // field name. A Largura of 0 means the column runs to the right edge of the page.
    const char *Rotulo;
    const char *Campo;
    double Esquerda;
    double Largura;
};

} // namespace

// The order is fixed: LerBlocos walks the registrations LerCadastros loaded, and Montar hands out
// pointers to the datasets both have filled. The debitos object is used only during construction;
// the report keeps copies of its ZOC rows and its total printed as text.
TQ_Rel_02::TQ_Rel_02(int pessoa, bool compromissario, TDebitosContribuinte &debitos, const QDateTime &agora)
    : FCadastros(reldeb_Cadastros)
{
    LerCadastros(pessoa, compromissario);
    LerBlocos(debitos, agora);
    Montar(debitos.Total());
}

// Defined here and not in the header, because the unique_ptr to TRelatorioLayout needs the
// complete type to delete it, and the header only declares it forward.
TQ_Rel_02::~TQ_Rel_02() = default;

// Loads the registrations that head the report. The flag changes only the property half of the
// union: either way the businesses are those where the person is in M001 or M012.
void TQ_Rel_02::LerCadastros(int pessoa, bool compromissario)
{
    // The field names are the aliases of the first select, since a union takes its column names
    // from there; a change to one list has to be made in the other.
    const auto campo = [this](const char *nome, QMetaType::Type tipo, const char *rotulo) {
        FCadastros.AdicionarCampo(NovoCampo(QString::fromLatin1(nome), tipo, QString::fromUtf8(rotulo)));
    };
    campo("INSCRICAO", QMetaType::QString, "Inscrição");
    campo("TIPO", QMetaType::QString, "Tipo");
    campo("PROPRIETARIO", QMetaType::QString, "Proprietário");
    campo("COMPROMISSARIO", QMetaType::QString, "Compromissário");
    campo("PREFIXO", QMetaType::QString, "Prefixo");
    campo("LOGRADOURO", QMetaType::QString, "Logradouro");
    campo("SETOR", QMetaType::Int, "Setor");
    campo("BAIRRO", QMetaType::QString, "Bairro");
    campo("REGIAO", QMetaType::QString, "Região");
    FCadastros.DefinirConexao(AliasPadrao);
    // For person 42 the property filter becomes I001 = 42 as owner, or I011 = '42' as buyer.
    // PESSOA is bound in both cases because the business half uses it, whereas PESSOA_TEXTO exists
    // only in the buyer's variant of the SQL.
    FCadastros.DefinirSQL(reldeb_SQLCadastros.arg(compromissario ? QStringLiteral("i.I011 = :PESSOA_TEXTO")
                                                                 : QStringLiteral("i.I001 = :PESSOA")));
    FCadastros.DefinirParametro(QStringLiteral("PESSOA"), pessoa);
    if (compromissario)
        FCadastros.DefinirParametro(QStringLiteral("PESSOA_TEXTO"), QString::number(pessoa));
    FCadastros.Abrir();
    // LerBlocos loops up to rowCount(), so every registration has to be fetched before it runs.
    FCadastros.LerTodas();
}

// Each block's rows under the registration they belong to, and one header
// row per registration that has rows, so that a block without rows prints
// nothing. The taxpayer's guide instalments belong to no registration: they
// print under each.
void TQ_Rel_02::LerBlocos(const TDebitosContribuinte &debitos, const QDateTime &agora)
{
    // All four datasets must exist before the loop below, since LerDividaAtiva and LerParcelas
    // write straight into them.
    for (int bloco = 0; bloco < 4; ++bloco)
        FBlocos[bloco] = reldeb_NovoBloco(reldeb_Blocos[bloco]);

    // Both queries are prepared once and then bound and executed again for each registration.
    TConsulta iptu(AliasPadrao);
    iptu.Preparar(reldeb_SQLIptu.arg(TDebitosContribuinte::RegraVencidas()));
    TConsulta iss(AliasPadrao);
    iss.Preparar(reldeb_SQLIss.arg(TDebitosContribuinte::RegraVencidas()));
    const int colunaInscricao = FCadastros.IndiceCampo(QStringLiteral("INSCRICAO"));
    const int colunaTipo = FCadastros.IndiceCampo(QStringLiteral("TIPO"));
    for (int linha = 0; linha < FCadastros.rowCount(); ++linha) {
        // The trimmed inscription serves both as the query parameter and as the key stored in the
        // block rows.
        const QString inscricao = FCadastros.data(FCadastros.index(linha, colunaInscricao), Qt::EditRole).toString().trimmed();
        // TIPO is the literal "I" or "M" set by each half of the union, cast to one character so
        // that this comparison is exact.
        const bool imovel = FCadastros.data(FCadastros.index(linha, colunaTipo), Qt::EditRole).toString() == QLatin1String("I");
        // Run for properties and businesses alike, as the debt register is searched by inscription
        // alone; only the instalment query depends on the type.
        LerDividaAtiva(inscricao, agora);
        TConsulta &parcelas = imovel ? iptu : iss;
        parcelas.Vincular(QStringLiteral("INSCRICAO"), inscricao);
        parcelas.Vincular(QStringLiteral("AGORA"), agora);
        parcelas.Executar();
        LerParcelas(parcelas, imovel ? blIptu : blIss, inscricao);
    }

    // The ZOC rows are copied from the list already held by debitos. Its rows from other modules
    // are skipped, as the loop above has read those blocks by its own queries.
    const TConjuntoDados &lista = debitos.Debitos();
    const auto valor = [&lista](int linha, const char *campo) {
        return lista.data(lista.index(linha, lista.IndiceCampo(QString::fromLatin1(campo))), Qt::EditRole);
    };
    for (int linha = 0; linha < lista.rowCount(); ++linha) {
        if (valor(linha, "MODULO").toString() != QLatin1String("ZOC"))
            continue;
        reldeb_Linha_(*FBlocos[blZoc], valor(linha, "INSCRICAO_ORIGEM").toString(), valor(linha, "REFCARNE"),
                      valor(linha, "PARCELA"), valor(linha, "VALOR").toDouble(), valor(linha, "VENCIMENTO"),
                      valor(linha, "COMPETENCIA").toString(), valor(linha, "V_STATUS").toString(),
                      valor(linha, "V_STATUSCARNE").toString());
    }

    // Derives the headers from the rows just read. IPTU rows of inscriptions 10, 10 and 25 give
    // two header rows, 10 and 25; an empty block gives none, and so its title and captions do not
    // print.
    for (int bloco = 0; bloco < 4; ++bloco) {
        FCabecalhos[bloco] = std::make_unique<TConjuntoDados>(reldeb_Blocos[bloco] + QStringLiteral("Cab"));
        TConjuntoDados &cabecalho = *FCabecalhos[bloco];
        cabecalho.AdicionarCampo(NovoCampo(QStringLiteral("INSCRICAO"), QMetaType::QString, QStringLiteral("Inscrição")));
        cabecalho.CriarDados();
        const TConjuntoDados &linhas = *FBlocos[bloco];
        QSet<QString> vistas;
        for (int linha = 0; linha < linhas.rowCount(); ++linha) {
            const QString inscricao = linhas.data(linhas.index(linha, 0), Qt::EditRole).toString();
            // ZOC gets a single header row whatever inscriptions its rows carry. Its bands are not
            // filtered by registration, so a second header row would repeat the title under each
            // one.
            if (vistas.contains(inscricao) || (bloco == blZoc && !vistas.isEmpty()))
                continue;
            vistas.insert(inscricao);
            cabecalho.Adicionar();
            cabecalho.DefinirValor(0, inscricao);
            cabecalho.Gravar();
        }
        // Back to the first row after the filling, for the header and for the block's own rows.
        cabecalho.Primeiro();
        FBlocos[bloco]->Primeiro();
    }
}

// Writes the block in two passes, so within a registration the agreement instalments come first
// and the debts without agreement after them. The situation printed is the debt's in both passes.
void TQ_Rel_02::LerDividaAtiva(const QString &inscricao, const QDateTime &agora)
{
    TConjuntoDados &bloco = *FBlocos[blDividaAtiva];
    TConsulta acordos(AliasPadrao);
    acordos.Preparar(reldeb_SQLAcordos);
    acordos.Vincular(QStringLiteral("INSCRICAO"), inscricao);
    acordos.Vincular(QStringLiteral("AGORA"), agora);
    acordos.Executar();
    // One row per overdue instalment, read by the column positions of reldeb_SQLAcordos.
    // COMPETENCIA keeps only the first four characters of D004.
    while (acordos.Proximo())
        reldeb_Linha_(bloco, inscricao, acordos.Valor(0), acordos.Valor(1), acordos.Valor(2).toDouble(),
                      acordos.Valor(3).toDate(), acordos.Valor(4).toString().trimmed().left(4),
                      TDebitosContribuinte::TextoStatusParcela(acordos.Valor(5).toInt()),
                      reldeb_SituacaoDivida(acordos.Valor(6).toInt()));

    TConsulta semAcordo(AliasPadrao);
    semAcordo.Preparar(reldeb_SQLSemAcordo);
    semAcordo.Vincular(QStringLiteral("INSCRICAO"), inscricao);
    semAcordo.Executar();
    // One row per debt, with the current value D010. These debts have no carnê, instalment or due
    // date, so the nulls leave those cells blank.
    while (semAcordo.Proximo())
        reldeb_Linha_(bloco, inscricao, QVariant(), QVariant(), semAcordo.Valor(0).toDouble(), QVariant(),
                      semAcordo.Valor(1).toString().trimmed().left(4), QString(),
                      reldeb_SituacaoDivida(semAcordo.Valor(2).toInt()));
}

// Drains a query that LerBlocos has already bound and executed, for IPTU and ISS alike. The last
// column shows the carnê's situation, where the debt block shows the debt's.
void TQ_Rel_02::LerParcelas(TConsulta &consulta, TBloco bloco, const QString &inscricao)
{
    while (consulta.Proximo())
        reldeb_Linha_(*FBlocos[bloco], inscricao, consulta.Valor(0), consulta.Valor(1), consulta.Valor(2).toDouble(),
                      consulta.Valor(3).toDate(), consulta.Valor(4).toString().left(4),
                      TDebitosContribuinte::TextoStatusParcela(consulta.Valor(5).toInt()),
                      QStringLiteral("Carnê ") + TDebitosContribuinte::TextoStatusCarne(consulta.Valor(6).toInt()));
}

// Composes the layout from top to bottom: the registration band, a header band and a row band per
// block as its children, then the total. The report object is created only once the layout is
// complete.
void TQ_Rel_02::Montar(double total)
{
    FBase.ReportTitle = QStringLiteral("Relatório de Débitos por Contribuinte");
    // Applied before the width is read, so that any page change the local print options make is
    // counted in the columns that stretch to the right edge.
    AplicarOpcoesImpressao(FBase, TArquivoIni(ArquivoConfiguracaoLocal()));
    const double largura = FBase.Pagina.paintRect(QPageLayout::Millimeter).width();

    // Three rows of 4.5 plus 3 make 16.5 mm: 1 mm above the first row and 2 mm below the last.
    TBandaLayout &cadastro = FLayout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Cadastro"), 3 * reldeb_Linha + 3);
    cadastro.Banda.Dados = reldeb_Cadastros;
    cadastro.Banda.ManterJunto = true;
    // The linha argument is the row within the band, from 0 to 2; row 2 starts at 1 + 2 * 4.5 = 10
    // mm. The field lambda below uses the same grid, so a label and its field line up.
    const auto rotulo = [&cadastro](const char *texto, double x, int linha, double w) {
        cadastro.Componentes.append(reldeb_Texto(QString::fromUtf8(texto), QRectF(x, 1 + linha * reldeb_Linha, w, reldeb_Linha)));
    };
    const auto campo = [&cadastro](const char *nome, double x, int linha, double w) {
        cadastro.Componentes.append(
            reldeb_Campo(reldeb_Cadastros, QString::fromLatin1(nome), QRectF(x, 1 + linha * reldeb_Linha, w, reldeb_Linha)));
    };
    rotulo("Inscrição:", 0, 0, 20);
    campo("INSCRICAO", 20, 0, 40);
    rotulo("Proprietário:", 62, 0, 24);
    // The last field of each row takes what is left of the page: with 190 mm printable, the
    // owner's name gets 190 - 86 = 104 mm.
    campo("PROPRIETARIO", 86, 0, largura - 86);
    rotulo("Logradouro:", 0, 1, 20);
    campo("PREFIXO", 20, 1, 12);
    campo("LOGRADOURO", 32, 1, 60);
    rotulo("Compromissário:", 94, 1, 28);
    campo("COMPROMISSARIO", 122, 1, largura - 122);
    rotulo("Setor:", 0, 2, 20);
    campo("SETOR", 20, 2, 20);
    rotulo("Bairro:", 42, 2, 14);
    campo("BAIRRO", 56, 2, 60);
    rotulo("Região:", 118, 2, 14);
    campo("REGIAO", 132, 2, largura - 132);

    // The debt rows also carry REFCARNE, but this list does not print it. The position and width
    // of a column apply to its title and its values alike, as both bands are built from the same
    // list.
    const QList<reldeb_Coluna> colunasDivida{{"Parcela", "PARCELA", 4, 14},
                                             {"Valor", "VALOR", 20, 24},
                                             {"Vencimento", "VENCIMENTO", 48, 22},
                                             {"Competência", "COMPETENCIA", 72, 20},
                                             {"Situação da parcela", "V_STATUS", 94, 40},
                                             {"Situação do acordo", "SITUACAO", 136, 0}};
    const QList<reldeb_Coluna> colunasParcela{{"Carnê", "REFCARNE", 4, 16},
                                              {"Parcela", "PARCELA", 22, 12},
                                              {"Valor", "VALOR", 36, 24},
                                              {"Vencimento", "VENCIMENTO", 64, 22},
                                              {"Competência", "COMPETENCIA", 88, 20},
                                              {"Situação da parcela", "V_STATUS", 110, 34},
                                              {"Situação do carnê", "SITUACAO", 146, 0}};
    // The one test decides both the right alignment, used for title and figures, and the money
    // mask, used for the figures only.
    const auto ehValor = [](const reldeb_Coluna &coluna) { return QLatin1String(coluna.Campo) == QLatin1String("VALOR"); };
    // With 190 mm printable, the situation column gets 54 mm in the debt block (from 136) and 44
    // mm in the others (from 146).
    const auto larguraDe = [largura](const reldeb_Coluna &coluna) {
        return coluna.Largura > 0 ? coluna.Largura : largura - coluna.Esquerda;
    };
    const auto alinhamentoDe = [ehValor](const reldeb_Coluna &coluna) -> Qt::Alignment {
        return ehValor(coluna) ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter;
    };
    for (int bloco = 0; bloco < 4; ++bloco) {
        const QList<reldeb_Coluna> &colunas = bloco == blDividaAtiva ? colunasDivida : colunasParcela;
        const QString dados = reldeb_Blocos[bloco];
        const QString dadosCabecalho = dados + QStringLiteral("Cab");
        // Height 2 * 4.5 + 1 = 10 mm: the block's title starts at 1 and the column captions at
        // 5.5.
        TBandaLayout &cabecalho =
            FLayout.AdicionarBanda(TTipoBanda::SubDetalhe, dados + QStringLiteral("Cabecalho"), 2 * reldeb_Linha + 1);
        cabecalho.Banda.Dados = dadosCabecalho;
        cabecalho.Banda.Pai = QStringLiteral("Cadastro");
        // Keeps the captions from being left alone at the foot of a page, apart from their first
        // row.
        cabecalho.Banda.ManterComProxima = true;
        // Restricts the band to the INSCRICAO of the registration being printed. ZOC is left
        // without the link, which is what makes its guides print under each registration.
        if (bloco != blZoc)
            cabecalho.Banda.CamposMestre = QStringLiteral("INSCRICAO");
        cabecalho.Componentes.append(reldeb_Texto(reldeb_Titulos[bloco], QRectF(2, 1, 60, reldeb_Linha)));
        for (const reldeb_Coluna &coluna : colunas) {
            TComponenteLayout titulo = reldeb_Texto(QString::fromUtf8(coluna.Rotulo),
                                                    QRectF(coluna.Esquerda, 1 + reldeb_Linha, larguraDe(coluna), reldeb_Linha));
            titulo.Alinhamento = alinhamentoDe(coluna);
            cabecalho.Componentes.append(titulo);
        }
        // Added after the header is complete: a new band may move the
        // bands already in the list.
        TBandaLayout &linhas = FLayout.AdicionarBanda(TTipoBanda::SubDetalhe, dados, reldeb_Linha);
        linhas.Banda.Dados = dados;
        linhas.Banda.Pai = QStringLiteral("Cadastro");
        // Must follow the same rule as the header band; if only one of them were linked, titles
        // would appear without rows or rows without titles.
        if (bloco != blZoc)
            linhas.Banda.CamposMestre = QStringLiteral("INSCRICAO");
        for (const reldeb_Coluna &coluna : colunas)
            linhas.Componentes.append(reldeb_Campo(dados, QString::fromLatin1(coluna.Campo),
                                                   QRectF(coluna.Esquerda, 0, larguraDe(coluna), reldeb_Linha), alinhamentoDe(coluna),
                                                   ehValor(coluna) ? QStringLiteral("#,##0.00") : QString()));
    }

    // The total is the list's own, not a sum of the printed rows, so the ZOC rows repeated under
    // several registrations do not inflate it.
    TBandaLayout &sumario = FLayout.AdicionarBanda(TTipoBanda::Sumario, QStringLiteral("Total"), reldeb_Linha + 2);
    sumario.Componentes.append(
        reldeb_Texto(QStringLiteral("Total = R$") + ValorEmTexto(total), QRectF(0, 2, 80, reldeb_Linha)));

    // Takes FBase, so the title and the print options have to be set before this point.
    AdicionarMolduraPadrao(FLayout, FBase);
    FRelatorio = std::make_unique<TRelatorioLayout>(FLayout);
    // The report receives plain pointers to datasets this object owns, so it must not be used
    // after this object is gone. FRelatorio is declared last in the class and is therefore
    // destroyed before them.
    FRelatorio->AdicionarDados(reldeb_Cadastros, &FCadastros);
    for (int bloco = 0; bloco < 4; ++bloco) {
        FRelatorio->AdicionarDados(reldeb_Blocos[bloco], FBlocos[bloco].get());
        FRelatorio->AdicionarDados(reldeb_Blocos[bloco] + QStringLiteral("Cab"), FCabecalhos[bloco].get());
    }
}
