#include "RelDebitosContribuinte.h"

#include "ArquivoIni.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "DebitosContribuinte.h"
#include "RelatorioLayout.h"

#include <QLocale>

namespace {

const QString reldeb_Cadastros = QStringLiteral("qryCadastros");
const QString reldeb_Debitos = QStringLiteral("qryDebitos");

// The taxpayer's properties, as owner (I001) or as promissory buyer (I011,
// kept as text), and his businesses.
const QString reldeb_SQLCadastros = QStringLiteral(
    "select i.I000 as INSCRICAO, po.NOME_RAZAO as PROPRIETARIO, pc.NOME_RAZAO as COMPROMISSARIO from DRYX_IMOVEIS i "
    "left join ROJ_PESSOA po on po.ID_PESSOA = i.I001 "
    "left join ROJ_PESSOA pc on cast(pc.ID_PESSOA as varchar(11)) = i.I011 "
    "where %1 "
    "union all "
    "select m.M000, p.NOME_RAZAO, cast(null as varchar(60)) from DRYX_MOBILIARIO m "
    "left join ROJ_PESSOA p on p.ID_PESSOA = m.M001 where m.M001 = :PESSOA or m.M012 = :PESSOA "
    "order by 1");

constexpr double reldeb_Linha = 4.5;
constexpr double reldeb_Pontos = 8;

TComponenteLayout reldeb_Texto(const QString &texto, const QRectF &caixa, bool negrito = true)
{
    TComponenteLayout c;
    c.Tipo = TTipoComponente::Rotulo;
    c.Nome = texto;
    c.Texto = texto;
    c.Caixa = caixa;
    c.Negrito = negrito;
    c.Tamanho = reldeb_Pontos;
    return c;
}

TComponenteLayout reldeb_Campo(const QString &dados, const QString &campo, const QRectF &caixa,
                               Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter, const QString &mascara = QString())
{
    TComponenteLayout c;
    c.Tipo = TTipoComponente::Campo;
    c.Nome = dados + u'.' + campo;
    c.Dados = dados;
    c.Campo = campo;
    c.Caixa = caixa;
    c.Tamanho = reldeb_Pontos;
    c.Alinhamento = alinhamento;
    c.Mascara = mascara;
    return c;
}

} // namespace

TQ_Rel_02::TQ_Rel_02(int pessoa, bool compromissario, TDebitosContribuinte &debitos)
    : FCadastros(reldeb_Cadastros), FDebitos(reldeb_Debitos)
{
    FCadastros.AdicionarCampo(NovoCampo(QStringLiteral("INSCRICAO"), QMetaType::QString, QStringLiteral("Inscrição")));
    FCadastros.AdicionarCampo(NovoCampo(QStringLiteral("PROPRIETARIO"), QMetaType::QString, QStringLiteral("Proprietário")));
    FCadastros.AdicionarCampo(NovoCampo(QStringLiteral("COMPROMISSARIO"), QMetaType::QString, QStringLiteral("Compromissário")));
    FCadastros.DefinirConexao(AliasPadrao);
    FCadastros.DefinirSQL(reldeb_SQLCadastros.arg(compromissario ? QStringLiteral("i.I011 = :PESSOA_TEXTO")
                                                                 : QStringLiteral("i.I001 = :PESSOA")));
    FCadastros.DefinirParametro(QStringLiteral("PESSOA"), pessoa);
    if (compromissario)
        FCadastros.DefinirParametro(QStringLiteral("PESSOA_TEXTO"), QString::number(pessoa));
    FCadastros.Abrir();

    // The list's rows, as the grid holds them.
    const TConjuntoDados &lista = debitos.Debitos();
    for (const TCampo &campo : lista.Campos())
        FDebitos.AdicionarCampo(campo);
    FDebitos.CriarDados();
    for (int linha = 0; linha < lista.rowCount(); ++linha) {
        FDebitos.Adicionar();
        for (int campo = 0; campo < lista.Campos().size(); ++campo)
            FDebitos.DefinirValor(campo, lista.data(lista.index(linha, campo), Qt::EditRole));
        FDebitos.Gravar();
    }
    FDebitos.Primeiro();
    Montar(debitos.Total());
}

TQ_Rel_02::~TQ_Rel_02() = default;

void TQ_Rel_02::Montar(double total)
{
    FBase.ReportTitle = QStringLiteral("Relatório de Débitos por Contribuinte");
    AplicarOpcoesImpressao(FBase, TArquivoIni(ArquivoConfiguracaoLocal()));
    const double largura = FBase.Pagina.paintRect(QPageLayout::Millimeter).width();

    TBandaLayout &cadastro = FLayout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Cadastro"), 2 * reldeb_Linha + 2);
    cadastro.Banda.Dados = reldeb_Cadastros;
    cadastro.Banda.ManterJunto = true;
    cadastro.Componentes.append(reldeb_Texto(QStringLiteral("Inscrição:"), QRectF(0, 1, 20, reldeb_Linha)));
    cadastro.Componentes.append(reldeb_Campo(reldeb_Cadastros, QStringLiteral("INSCRICAO"), QRectF(20, 1, 40, reldeb_Linha)));
    cadastro.Componentes.append(reldeb_Texto(QStringLiteral("Proprietário:"), QRectF(62, 1, 24, reldeb_Linha)));
    cadastro.Componentes.append(
        reldeb_Campo(reldeb_Cadastros, QStringLiteral("PROPRIETARIO"), QRectF(86, 1, largura - 86, reldeb_Linha)));
    cadastro.Componentes.append(reldeb_Texto(QStringLiteral("Compromissário:"), QRectF(62, 1 + reldeb_Linha, 28, reldeb_Linha)));
    cadastro.Componentes.append(reldeb_Campo(reldeb_Cadastros, QStringLiteral("COMPROMISSARIO"),
                                             QRectF(90, 1 + reldeb_Linha, largura - 90, reldeb_Linha)));

    TBandaLayout &debito = FLayout.AdicionarBanda(TTipoBanda::SubDetalhe, QStringLiteral("Debito"), reldeb_Linha);
    debito.Banda.Dados = reldeb_Debitos;
    debito.Banda.Pai = QStringLiteral("Cadastro");
    debito.Banda.CamposMestre = QStringLiteral("INSCRICAO");
    debito.Banda.CamposDetalhe = QStringLiteral("INSCRICAO_ORIGEM");
    debito.Componentes.append(reldeb_Campo(reldeb_Debitos, QStringLiteral("MODULO"), QRectF(4, 0, 40, reldeb_Linha)));
    debito.Componentes.append(reldeb_Campo(reldeb_Debitos, QStringLiteral("PARCELA"), QRectF(46, 0, 12, reldeb_Linha)));
    debito.Componentes.append(reldeb_Campo(reldeb_Debitos, QStringLiteral("VALOR"), QRectF(60, 0, 24, reldeb_Linha),
                                           Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("#,##0.00")));
    debito.Componentes.append(reldeb_Campo(reldeb_Debitos, QStringLiteral("VENCIMENTO"), QRectF(88, 0, 22, reldeb_Linha)));
    debito.Componentes.append(reldeb_Campo(reldeb_Debitos, QStringLiteral("COMPETENCIA"), QRectF(112, 0, 16, reldeb_Linha)));
    debito.Componentes.append(reldeb_Campo(reldeb_Debitos, QStringLiteral("V_STATUS"), QRectF(130, 0, 28, reldeb_Linha)));
    debito.Componentes.append(
        reldeb_Campo(reldeb_Debitos, QStringLiteral("V_STATUSCARNE"), QRectF(160, 0, largura - 160, reldeb_Linha)));

    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    TBandaLayout &sumario = FLayout.AdicionarBanda(TTipoBanda::Sumario, QStringLiteral("Total"), reldeb_Linha + 2);
    sumario.Componentes.append(
        reldeb_Texto(QStringLiteral("Total = R$") + brasil.toString(total, 'f', 2), QRectF(0, 2, 80, reldeb_Linha)));

    AdicionarMolduraPadrao(FLayout, FBase);
    FRelatorio = std::make_unique<TRelatorioLayout>(FLayout);
    FRelatorio->AdicionarDados(reldeb_Cadastros, &FCadastros);
    FRelatorio->AdicionarDados(reldeb_Debitos, &FDebitos);
}
