#include "MonitorRelatorios.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "DM_Geral.h"
#include "DocumentosEmitidos.h"
#include "Excecoes.h"
#include "F_Imprime_Rel_Gerado.h"
#include "FuncoesRelatorio.h"
#include "Info.h"
#include "JanelasImpressao.h"
#include "LayoutDocumento.h"
#include "PaginasPreparadas.h"
#include "ParametrosUsuario.h"
#include "RelatorioLayout.h"
#include "RelatoriosEspecificos.h"

#include <QRegularExpression>

namespace {

const QString monrel_SQLModulos =
    QStringLiteral("select NOME_MODULO, MODULO from UVE_MODULOS where MODULO = :XMODULO");

// The reports of the module the user may see: those nobody is listed for,
// and those the user is listed for. %1 is the active-reports condition
// where the column exists.
const QString monrel_SQLRelatorios = QStringLiteral(
    "select R.DESCRICAO, R.CODIGO, R.MODULO, R.APLICACAO, R.RELATORIO, R.ULTIMA_IMPRESSAO, R.NUMERO_IMPRESSAO "
    "from UVE_RELATORIOS R "
    "left join UVE_USUARIOS_RELATORIO UR on (R.CODIGO = UR.ID_RELATORIO) "
    "where (R.MODULO = :MODULO) and ((UR.ID_RELATORIO is null) or (UR.ID_USUARIO = :USUARIO))%1 "
    "order by R.DESCRICAO");

const QString monrel_RotuloCodigo = QStringLiteral("LABEL_CODIGO_VERACIDADE");

// Every label of the layout named LABEL_CODIGO_VERACIDADE shows a new
// validation code; the code is asked for only when there is such a label.
void monrel_CodigoVeracidade(TLayoutDocumento &layout)
{
    QString codigo;
    bool gerado = false;
    for (TBandaLayout &banda : layout.Bandas) {
        for (TComponenteLayout &c : banda.Componentes) {
            if (c.Nome.compare(monrel_RotuloCodigo, Qt::CaseInsensitive) != 0)
                continue;
            if (!gerado) {
                codigo = getCodigoVeracidadeRel();
                gerado = true;
            }
            c.Texto = codigo;
        }
    }
}

} // namespace

TMonitorRelatorios::TMonitorRelatorios()
    : Modulo(Info.Modulo),
      CodigoUsuario(Info.Codigo_Usuario),
      Qu_Modulos(QStringLiteral("Qu_Modulos")),
      qryRelatorios(QStringLiteral("qryRelatorios")),
      Tb_Parametros(QStringLiteral("Tb_Parametros")),
      Tb_ParamUser(QStringLiteral("Tb_ParamUser"))
{
    if (!DM_Geral || !DM_Geral->DB_Rel_Abrir())
        throw EKoltErro(QStringLiteral("Não foi possível abrir a conexão de relatórios."));
    Qu_Modulos.DefinirConexao(AliasRel);
    Qu_Modulos.DefinirSQL(monrel_SQLModulos);
    qryRelatorios.DefinirConexao(AliasRel);
    // The column is looked for on the main connection: both reach the same
    // database.
    const bool temSituacao = ExisteCampo(AliasPadrao, QStringLiteral("UVE_RELATORIOS"), QStringLiteral("ST_RELATORIO"));
    qryRelatorios.DefinirSQL(monrel_SQLRelatorios.arg(temSituacao ? QStringLiteral(" and (R.ST_RELATORIO = 1)")
                                                                  : QString()));
    // The list shows the description alone.
    qryRelatorios.AdicionarCampo(NovoCampo(QStringLiteral("DESCRICAO"), QMetaType::QString, QStringLiteral("Descrição")));
    const std::pair<const char *, QMetaType::Type> ocultos[] = {
        {"CODIGO", QMetaType::Int},         {"MODULO", QMetaType::QString},
        {"APLICACAO", QMetaType::QString},  {"RELATORIO", QMetaType::QByteArray},
        {"ULTIMA_IMPRESSAO", QMetaType::QDateTime}, {"NUMERO_IMPRESSAO", QMetaType::Int},
    };
    for (const auto &[nome, tipo] : ocultos)
        qryRelatorios.AdicionarCampo(NovoCampo(QLatin1String(nome), tipo, QString(), false));
    qryRelatorios.DefinirMestre(&Qu_Modulos);
    qryRelatorios.DefinirCamposChave(QStringLiteral("CODIGO"));
    PreencherParametros();
}

TMonitorRelatorios::~TMonitorRelatorios()
{
    // The data sets let go of the connection before it is closed.
    qryRelatorios.Fechar();
    Qu_Modulos.Fechar();
    if (DM_Geral)
        DM_Geral->DB_Rel_Fechar();
}

bool TMonitorRelatorios::CriarCamposContagem()
{
    const bool layouts = CriarCamposContador();
    const bool relatorios = CriarCamposContadorRel();
    return layouts && relatorios;
}

void TMonitorRelatorios::Abrir()
{
    qryRelatorios.Fechar();
    Qu_Modulos.Fechar();
    Qu_Modulos.DefinirParametro(QStringLiteral("XMODULO"), Modulo);
    qryRelatorios.DefinirParametro(QStringLiteral("USUARIO"), CodigoUsuario);
    Qu_Modulos.Abrir();
    qryRelatorios.Abrir();
}

bool TMonitorRelatorios::Vazio() const
{
    return !qryRelatorios.Ativo() || qryRelatorios.Quantidade() == 0;
}

int TMonitorRelatorios::Codigo() const
{
    return qryRelatorios.Valor(QStringLiteral("CODIGO")).toInt();
}

QString TMonitorRelatorios::Descricao() const
{
    return qryRelatorios.Valor(QStringLiteral("DESCRICAO")).toString().trimmed();
}

QString TMonitorRelatorios::Aplicacao() const
{
    return TextoDoCampo(qryRelatorios.Valor(QStringLiteral("APLICACAO")));
}

void TMonitorRelatorios::PreencherParametros()
{
    PreencherValoresSessao(Tb_Parametros, true);
}

void TMonitorRelatorios::DefinirSubTitulo(const QString &subTitulo)
{
    Tb_Parametros.Editar();
    Tb_Parametros.DefinirValor(QStringLiteral("SubTitulo"), subTitulo.left(60));
    Tb_Parametros.Gravar();
}

void TMonitorRelatorios::LerParametrosUsuario(bool somenteCarregar)
{
    const QStringList linhas = Aplicacao().split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    // A cancelled dialog does not stop the preview: the report finds no
    // user parameters.
    ProcessaParametros(linhas, Tb_ParamUser, somenteCarregar);
    FParametrosDe = Codigo();
}

std::unique_ptr<TRelatorioLayout> TMonitorRelatorios::Relatorio()
{
    const QByteArray design = qryRelatorios.Valor(QStringLiteral("RELATORIO")).toByteArray();
    if (design.isEmpty())
        throw EKoltErro(QStringLiteral("Relatório Sem Moldura para ser Impresso ou Visualizado"));
    TLayoutDocumento layout = TLayoutDocumento::Ler(design);
    monrel_CodigoVeracidade(layout);
    auto relatorio = std::make_unique<TRelatorioLayout>(layout);
    relatorio->AdicionarDados(Tb_Parametros.objectName(), &Tb_Parametros);
    if (Tb_ParamUser.Ativo())
        relatorio->AdicionarDados(Tb_ParamUser.objectName(), &Tb_ParamUser);
    relatorio->Parser().RegisterUserFunction(QStringLiteral("PEGARENDERECO"), _PEGARENDERECO);
    relatorio->Parser().RegisterUserFunction(QStringLiteral("VALOR_EXTENSO"), _VALOR_EXTENSO);
    // The report's own queries run on the report connection this monitor
    // holds open.
    relatorio->ConexaoConsultas = AliasRel;
    if (auto marca = TF_Imprime_Rel_Gerado::RodapeMarca(layout.Pagina(), -1))
        relatorio->AoFimDaPagina = marca;
    return relatorio;
}

bool TMonitorRelatorios::Visualizar(const QString &subTitulo)
{
    if (Vazio())
        return false;
    DefinirSubTitulo(subTitulo);
    LerParametrosUsuario(false);
    std::unique_ptr<TRelatorioLayout> relatorio = Relatorio();
    return JanelasImpressao()->Visualizar(relatorio->PrepararPaginas());
}

bool TMonitorRelatorios::Imprimir(const QString &subTitulo)
{
    if (Vazio())
        return false;
    DefinirSubTitulo(subTitulo);
    // The values of the last preview of this report; another report's
    // values would not fit, so it takes its own defaults.
    if (FParametrosDe != Codigo())
        LerParametrosUsuario(true);
    std::unique_ptr<TRelatorioLayout> relatorio = Relatorio();
    const TPaginasPreparadas paginas = relatorio->PrepararPaginas();
    const int codigo = Codigo();
    if (!JanelasImpressao()->Imprimir(paginas, -1, 1))
        return false;
    AtualizarContadorRel(codigo);
    return true;
}
