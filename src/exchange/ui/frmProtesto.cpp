/*
 * Maintains protest lots: lists them, composes their debts, generates, exports or transmits their
 * file, and reads the answers back. The current row of FLotes is the lot the actions work on,
 * through LoteAtual. MostrarPagina decides whether a tab may open and loads it; the configuration
 * and the answer pages take its place in an outer stack. An answer goes first through
 * ImportarArquivo, which reads and keeps its rows, and then through AplicarArquivo. Long work runs
 * inside FLoteUnico, which closeEvent consults before the window may go.
 */
#include "frmProtesto.h"

#include "AcaoJanela.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CicloCadastro.h"
#include "ConfiguracaoProtesto.h"
#include "DicionarioDados.h"
#include "Dialogos.h"
#include "Fabricas.h"
#include "FiltroExecucaoProtesto.h"
#include "FuncoesArquivos.h"
#include "FuncoesDatas.h"
#include "FuncoesTexto.h"
#include "GradeKolt.h"
#include "Info.h"
#include "ImagensPadrao.h"
#include "LoteExecucao.h"
#include "LotesProtesto.h"
#include "ResumoGrade.h"
#include "SeletorBanco.h"
#include "ServicosDicionario.h"
#include "SincronizaGrade.h"
#include "cxProgressControl.h"
#include "frmSelecaoPasta.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextBlock>
#include <QVBoxLayout>

namespace frmprotesto {

const QString Titulo = QStringLiteral("Manutenção de Protestos");

// The column aliases are the field names the constructor declares for FLotes, so the two have to
// change together. The left joins keep a lot in the list when its bank or its user has no row.
const QString SQLLotes = QStringLiteral(
    "select P.ID_PROTESTO, P.ID_SEQUENCIA as NSA, B.BANCO, B.AGENCIA, P.CONTA, P.DATA as DT_PROTESTO, "
    "U.NOME_COMPLETO as DS_USUARIO_GERADOR, P.TP_LOTE, P.FORMATO, P.DT_TRANSMISSAO, P.NOME_ARQUIVO, P.ID_LOTE "
    "from KOLT_PROTESTO P left join UVE_BANCOS B on (B.REFERENCIAL = P.ID_BANCO) "
    "left join UVE_USUARIOS U on (U.CODIGO_USUARIO = P.ID_USUARIO) order by P.ID_PROTESTO");

// The lot's own VL_TITULO is renamed VL_TITULO_RETORNO because VL_TITULO already names the debt's
// amount, D009. KOLT_LDIVIDA is an inner join, so a row without its debt drops out, while a
// missing person, occurrence or error only leaves nulls. The document is the CNPJ, or the CPF when
// there is no CNPJ. D001, D019 and D011 are there for the address calculation.
const QString SQLDividas = QStringLiteral(
    "select P.ID_DIVIDA as TITULO_CEDENTE, L.D056 as NR_TITULO, L.D014 as DT_VENCIMENTO, L.D014 as DT_EMISSAO, "
    "L.D009 as VL_TITULO, PE.NOME_RAZAO as DS_DEVEDOR, coalesce(J.CNPJ, F.CPF) as DOC_DEVEDOR, "
    "L.D001, L.D019, L.D011, P.ID_CARTORIO, P.CD_PROTOCOLO_CARTORIO, P.TP_OCORRENCIA, P.DT_OCORRENCIA, "
    "P.DT_PROTESTO, P.DT_CONFIRMACAO, P.DT_RETORNO, P.VL_CUSTAS_PROTESTO, P.VL_CUSTAS_CARTORIO, P.VL_DESPESAS, "
    "P.VL_TITULO as VL_TITULO_RETORNO, P.VL_SALDO, P.VL_DEMAIS_DESPESAS, O.DS_OCORRENCIA_TP as DS_OCORRENCIA, "
    "E1.DS_ERRO_TP as DS_ERRO_1, E2.DS_ERRO_TP as DS_ERRO_2, E3.DS_ERRO_TP as DS_ERRO_3, "
    "E4.DS_ERRO_TP as DS_ERRO_4, E5.DS_ERRO_TP as DS_ERRO_5 "
    "from KOLT_PROTESTO_DIVIDA P join KOLT_LDIVIDA L on (L.D000 = P.ID_DIVIDA) "
    "left join ROJ_PESSOA PE on (PE.ID_PESSOA = P.ID_PESSOA) "
    "left join ROJ_PESSOA_JURIDICA J on (J.ID_PESSOA_JURIDICA = PE.ID_PESSOA) "
    "left join ROJ_PESSOA_FISICA F on (F.ID_PESSOA_FISICA = PE.ID_PESSOA) "
    "left join KOLT_PROTESTO_OCORRENCIA_TP O on (O.CD_OCORRENCIA_TP = P.TP_OCORRENCIA) "
    "left join KOLT_PROTESTO_ERRO_TP E1 on (E1.ID_ERRO_TP = P.ID_ERRO_1) "
    "left join KOLT_PROTESTO_ERRO_TP E2 on (E2.ID_ERRO_TP = P.ID_ERRO_2) "
    "left join KOLT_PROTESTO_ERRO_TP E3 on (E3.ID_ERRO_TP = P.ID_ERRO_3) "
    "left join KOLT_PROTESTO_ERRO_TP E4 on (E4.ID_ERRO_TP = P.ID_ERRO_4) "
    "left join KOLT_PROTESTO_ERRO_TP E5 on (E5.ID_ERRO_TP = P.ID_ERRO_5) "
    "where P.ID_PROTESTO = :ID_PROTESTO order by P.ID_DIVIDA");

// The bands of the composition; all but the first two show only while the
// lot shown is generated.
const QList<TBandaGrade> BandasDividas = {
    {QStringLiteral("Dados Dívida"),
     {QStringLiteral("TITULO_CEDENTE"), QStringLiteral("NR_TITULO"), QStringLiteral("DT_VENCIMENTO"),
      QStringLiteral("DT_EMISSAO"), QStringLiteral("VL_TITULO")}},
    {QStringLiteral("Dados Devedor"),
     {QStringLiteral("DS_DEVEDOR"), QStringLiteral("DOC_DEVEDOR"), QStringLiteral("ENDERECO_DEVEDOR"),
      QStringLiteral("BAIRRO_DEVEDOR"), QStringLiteral("CEP_DEVEDOR"), QStringLiteral("CIDADE_DEVEDOR"),
      QStringLiteral("UF_DEVEDOR")}},
    {QStringLiteral("Dados Confirmação / Retorno"),
     {QStringLiteral("ID_CARTORIO"), QStringLiteral("CD_PROTOCOLO_CARTORIO"), QStringLiteral("TP_OCORRENCIA"),
      QStringLiteral("DT_OCORRENCIA"), QStringLiteral("DT_PROTESTO"), QStringLiteral("DT_CONFIRMACAO"),
      QStringLiteral("DT_RETORNO")}},
    {QStringLiteral("Valores Confirmação"),
     {QStringLiteral("VL_CUSTAS_PROTESTO"), QStringLiteral("VL_CUSTAS_CARTORIO"), QStringLiteral("VL_DESPESAS")}},
    {QStringLiteral("Valores Retorno"),
     {QStringLiteral("VL_TITULO_RETORNO"), QStringLiteral("VL_SALDO"), QStringLiteral("VL_DEMAIS_DESPESAS")}},
    {QStringLiteral("Ocorrência e Erros"), {QStringLiteral("DS_OCORRENCIA"), QStringLiteral("DS_ERROS")}},
};

// The amount columns, summed in the footer.
const QStringList ValoresDividas = {QStringLiteral("VL_TITULO"),         QStringLiteral("VL_CUSTAS_PROTESTO"),
                                    QStringLiteral("VL_CUSTAS_CARTORIO"), QStringLiteral("VL_DESPESAS"),
                                    QStringLiteral("VL_TITULO_RETORNO"),  QStringLiteral("VL_SALDO"),
                                    QStringLiteral("VL_DEMAIS_DESPESAS")};

// The data set is the model itself, so a field's index is also its column number in the grid.
// MostrarBandasRetorno and CriarPaginaRetorno hide columns on that basis.
TGradeKolt *Grade(QWidget *pai, const char *nome, TConjuntoDados &dados)
{
    auto *grade = new TGradeKolt(pai);
    grade->setObjectName(QString::fromLatin1(nome));
    grade->setModel(&dados);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SincronizarGradeConjunto(grade, &dados);
    return grade;
}

QPushButton *Botao(QWidget *pai, const QString &texto, const char *nome, int imagem)
{
    auto *botao = new QPushButton(texto, pai);
    botao->setObjectName(QString::fromLatin1(nome));
    ImgBotao(botao, imagem);
    return botao;
}

// Appends without clearing, so a caller that fills the combo again has to clear it first. The rows
// offered are the KOLT reports of the given type with ST_RELATORIO = 1, by description.
void Layouts(QComboBox *combo, int tipo)
{
    // The blank entry carries -1, the value ConfiguracaoDigitada stores for no layout. Being
    // first, it is also what PreencherConfiguracao falls back to when the stored layout is not in
    // the list.
    combo->addItem(QString(), -1);
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select REFERENCIAL, DESCRICAO from UVE_RELATORIOS_ESPECIFICOS "
                                     "where TIPO = :TIPO and MODULO = 'KOLT' and ST_RELATORIO = 1 order by DESCRICAO"));
    consulta.Vincular(QStringLiteral("TIPO"), tipo);
    consulta.Executar();
    // The description is the visible text and the REFERENCIAL goes along as the item's data, which
    // is what gets stored.
    while (consulta.Proximo())
        combo->addItem(consulta.Valor(1).toString(), consulta.Valor(0).toInt());
}

// The answer pages' bands; the return's adds its amounts.
QList<TBandaGrade> BandasRetorno(TTipoRetornoProtesto tipo)
{
    QList<TBandaGrade> bandas = {
        {QStringLiteral("Dados da dívida"),
         {QStringLiteral("ID_DIVIDA"), QStringLiteral("CARTORIO"), QStringLiteral("PROTOCOLO"),
          QStringLiteral("DT_PROTOCOLO")}},
        {QStringLiteral("Ocorrência e erros"),
         {QStringLiteral("TP_OCORRENCIA"), QStringLiteral("DT_OCORRENCIA"), QStringLiteral("DS_OCORRENCIA"),
          QStringLiteral("DS_ERROS")}},
        {QStringLiteral("Custas"), {QStringLiteral("VL_CUSTAS_PROTESTO"), QStringLiteral("VL_CUSTAS_CARTORIO")}},
        {QStringLiteral("Despesas"), {QStringLiteral("VL_DESPESAS")}},
    };
    // The data sets of both answers have these three columns; the confirmation's grid hides them
    // instead of banding them.
    if (tipo == TTipoRetornoProtesto::Retorno)
        bandas.append({QStringLiteral("Valores de Retorno"),
                       {QStringLiteral("VL_TITULO"), QStringLiteral("VL_SALDO"), QStringLiteral("VL_DEMAIS_DESPESAS")}});
    return bandas;
}

// Used by both the row colouring and the legends of the answer pages, so changing a colour here
// changes the two together.
const QColor CorNaoEncontrado(255, 225, 225);
const QColor CorErros(251, 253, 215);

QLabel *Legenda(QWidget *pai, const QString &texto, const QColor &cor)
{
    auto *legenda = new QLabel(texto, pai);
    // A label does not paint its own background by default; without this the palette colour below
    // would not show.
    legenda->setAutoFillBackground(true);
    QPalette paleta = legenda->palette();
    paleta.setColor(QPalette::Window, cor);
    // The text is fixed to black because the backgrounds are pale: a dark desktop theme would
    // otherwise put light text on them.
    paleta.setColor(QPalette::WindowText, Qt::black);
    legenda->setPalette(paleta);
    legenda->setFrameShape(QFrame::Box);
    legenda->setMargin(3);
    return legenda;
}

// An invalid date becomes a null that still has the date type, so the cell is empty rather than
// holding an invalid date.
QVariant Data(const QDate &data)
{
    return data.isValid() ? QVariant(data) : QVariant(QMetaType::fromType<QDate>());
}

struct TTextosRetorno
{
    QString Caption;       // the questions' caption
    QString Baixar;        // the homologation question
    QString Manual;        // the manual import's question
    // The open dialog's filter when the file is picked by hand.
    QString Filtro;
    QString Aplicar;       // the application's question
};

// The strings are matched to the members of TTextosRetorno by position. Swapping two of them still
// compiles and would ask the wrong question, so keep the order of the struct. Any type other than
// Confirmacao gets the texts of the return.
TTextosRetorno TextosRetorno(TTipoRetornoProtesto tipo)
{
    if (tipo == TTipoRetornoProtesto::Confirmacao)
        return {QStringLiteral("Confirmação"),
                QStringLiteral("O arquivo confirmação será baixado do servidor de homologação. Deseja realmente baixar?"),
                QStringLiteral("Deseja importar o arquivo de confirmação manualmente?"),
                QStringLiteral("Arquivo de confirmação (C*.*)"),
                QStringLiteral("As dívidas sem protesto encontrado serão ignoradas e as com\r\nerros na confirmação serão "
                               "movidas para um novo lote de erro.\r\n\r\nDeseja realmente confirmar o arquivo?")};
    return {QStringLiteral("Retorno"),
            QStringLiteral("O arquivo retorno será baixado do servidor de homologação. Deseja realmente baixar?"),
            QStringLiteral("Deseja importar o arquivo de retorno manualmente?"),
            QStringLiteral("Arquivo de retorno (R*.*)"),
            QStringLiteral("As dívidas sem protesto encontrado serão ignoradas e as com\r\nerros no retorno serão "
                           "movidas para um novo lote de erro.\r\n\r\nDeseja realmente confirmar o arquivo?")};
}

} // namespace frmprotesto

// The order matters. Fields are declared before the pages, because grids, bands and hidden columns
// look them up. FEnderecoCentral is read before the file page, which shows a label according to
// it. The lots are loaded last, when the buttons that Botoes switches exist.
TfrmProtesto::TfrmProtesto(QWidget *pai) : TF_Padrao(frmprotesto::Titulo, pai)
{
    using namespace frmprotesto;
    setObjectName(QStringLiteral("frmProtesto"));
    FLotes.DefinirConexao(AliasPadrao);
    FLotes.DefinirSQL(SQLLotes);
    FLotes.AdicionarCampo(NovoCampo(QStringLiteral("ID_PROTESTO"), QMetaType::Int, QStringLiteral("ID"), false));
    FLotes.AdicionarCampo(NovoCampo(QStringLiteral("NSA"), QMetaType::Int, QStringLiteral("Sequência"), true, 0, 10));
    FLotes.AdicionarCampo(NovoCampo(QStringLiteral("BANCO"), QMetaType::QString, QStringLiteral("Banco"), true, 8, 8));
    FLotes.AdicionarCampo(NovoCampo(QStringLiteral("AGENCIA"), QMetaType::QString, QStringLiteral("Agência"), true, 8, 8));
    FLotes.AdicionarCampo(NovoCampo(QStringLiteral("CONTA"), QMetaType::QString, QStringLiteral("Conta"), true, 10, 10));
    FLotes.AdicionarCampo(NovoCampo(QStringLiteral("DT_PROTESTO"), QMetaType::QDateTime, QStringLiteral("Gerado em"), true, 0, 12));
    FLotes.AdicionarCampo(NovoCampo(QStringLiteral("DS_USUARIO_GERADOR"), QMetaType::QString, QStringLiteral("Gerado por"), true, 60, 25));
    TCampo situacao = NovoCampo(QStringLiteral("TP_LOTE"), QMetaType::Int, QStringLiteral("Situação"), true, 0, 12);
    // Only the displayed text is translated. The field keeps its number, which Botoes compares
    // with the lot states.
    situacao.TextoExibicao = [](const QVariant &valor) { return TextoSituacaoLoteProtesto(valor.toInt()); };
    FLotes.AdicionarCampo(situacao);
    FLotes.AdicionarCampo(NovoCampo(QStringLiteral("FORMATO"), QMetaType::QString, QStringLiteral("Formato"), true, 5, 8));
    FLotes.AdicionarCampo(NovoCampo(QStringLiteral("DT_TRANSMISSAO"), QMetaType::QDateTime, QStringLiteral("Transmitido em"), false));
    FLotes.AdicionarCampo(NovoCampo(QStringLiteral("NOME_ARQUIVO"), QMetaType::QString, QStringLiteral("Arquivo"), false));
    FLotes.AdicionarCampo(NovoCampo(QStringLiteral("ID_LOTE"), QMetaType::Int, QStringLiteral("Lote"), false));

    FDividas.DefinirConexao(AliasPadrao);
    FDividas.DefinirSQL(SQLDividas);
    // Visible columns of the composition. The last argument is the display width; the size is left
    // at 0.
    const auto campoDivida = [this](const QString &nome, QMetaType::Type tipo, const QString &rotulo, int largura) {
        FDividas.AdicionarCampo(NovoCampo(nome, tipo, rotulo, true, 0, largura));
    };
    // Columns that other fields calculate from; the clerk does not see them, so the name doubles
    // as the caption.
    const auto campoOculto = [this](const QString &nome, QMetaType::Type tipo) {
        FDividas.AdicionarCampo(NovoCampo(nome, tipo, nome, false));
    };
    // This has to stay the first field: RemoverDividas reads the debt's number from column 0.
    campoDivida(QStringLiteral("TITULO_CEDENTE"), QMetaType::Int, QStringLiteral("Nº do Título"), 10);
    campoDivida(QStringLiteral("NR_TITULO"), QMetaType::Int, QStringLiteral("CDA"), 10);
    campoDivida(QStringLiteral("DT_VENCIMENTO"), QMetaType::QDateTime, QStringLiteral("Inscrição em"), 12);
    campoDivida(QStringLiteral("DT_EMISSAO"), QMetaType::QDateTime, QStringLiteral("Emissão"), 12);
    campoDivida(QStringLiteral("VL_TITULO"), QMetaType::Double, QStringLiteral("Valor Original"), 12);
    campoDivida(QStringLiteral("DS_DEVEDOR"), QMetaType::QString, QStringLiteral("Devedor"), 35);
    campoDivida(QStringLiteral("DOC_DEVEDOR"), QMetaType::QString, QStringLiteral("Documento"), 16);
    // Inputs of EnderecoDaDivida, which fetches the delivery address from these three values.
    campoOculto(QStringLiteral("D001"), QMetaType::QString);
    campoOculto(QStringLiteral("D019"), QMetaType::QString);
    campoOculto(QStringLiteral("D011"), QMetaType::Int);
    // The delivery address, read once per debt as the data set opens.
    const auto campoEndereco = [this](const QString &nome, const QString &rotulo, int largura,
                                      QString TItemProtesto::*parte) {
        TCampo campo = NovoCampo(nome, QMetaType::QString, rotulo, true, 0, largura);
        // Each field carries a pointer to the member it shows, so the five share one lookup:
        // CEP_DEVEDOR is EnderecoDaDivida(dados).CepDevedor, UF_DEVEDOR the same item's UfDevedor.
        campo.Calculo = [this, parte](const TConjuntoDados &dados) -> QVariant {
            return EnderecoDaDivida(dados).*parte;
        };
        FDividas.AdicionarCampo(campo);
    };
    campoEndereco(QStringLiteral("ENDERECO_DEVEDOR"), QStringLiteral("Endereço"), 35, &TItemProtesto::EnderecoDevedor);
    campoEndereco(QStringLiteral("BAIRRO_DEVEDOR"), QStringLiteral("Bairro"), 15, &TItemProtesto::BairroDevedor);
    campoEndereco(QStringLiteral("CEP_DEVEDOR"), QStringLiteral("CEP"), 9, &TItemProtesto::CepDevedor);
    campoEndereco(QStringLiteral("CIDADE_DEVEDOR"), QStringLiteral("Cidade"), 15, &TItemProtesto::CidadeDevedor);
    campoEndereco(QStringLiteral("UF_DEVEDOR"), QStringLiteral("UF"), 4, &TItemProtesto::UfDevedor);
    campoDivida(QStringLiteral("ID_CARTORIO"), QMetaType::Int, QStringLiteral("Cartório"), 8);
    campoDivida(QStringLiteral("CD_PROTOCOLO_CARTORIO"), QMetaType::QString, QStringLiteral("Protocolo"), 10);
    campoDivida(QStringLiteral("TP_OCORRENCIA"), QMetaType::QString, QStringLiteral("Tipo Ocorrência"), 8);
    campoDivida(QStringLiteral("DT_OCORRENCIA"), QMetaType::QDateTime, QStringLiteral("Data Ocorrência"), 12);
    campoDivida(QStringLiteral("DT_PROTESTO"), QMetaType::QDateTime, QStringLiteral("Data Protocolo"), 12);
    campoDivida(QStringLiteral("DT_CONFIRMACAO"), QMetaType::QDateTime, QStringLiteral("Confirmado em"), 12);
    campoDivida(QStringLiteral("DT_RETORNO"), QMetaType::QDateTime, QStringLiteral("Retornado em"), 12);
    campoDivida(QStringLiteral("VL_CUSTAS_PROTESTO"), QMetaType::Double, QStringLiteral("Custas do Protesto"), 12);
    campoDivida(QStringLiteral("VL_CUSTAS_CARTORIO"), QMetaType::Double, QStringLiteral("Custas do Cartório"), 12);
    campoDivida(QStringLiteral("VL_DESPESAS"), QMetaType::Double, QStringLiteral("Valor das Despesas"), 12);
    campoDivida(QStringLiteral("VL_TITULO_RETORNO"), QMetaType::Double, QStringLiteral("Título"), 12);
    campoDivida(QStringLiteral("VL_SALDO"), QMetaType::Double, QStringLiteral("Saldo"), 12);
    campoDivida(QStringLiteral("VL_DEMAIS_DESPESAS"), QMetaType::Double, QStringLiteral("Demais Despesas"), 12);
    campoDivida(QStringLiteral("DS_OCORRENCIA"), QMetaType::QString, QStringLiteral("Ocorrência"), 25);
    // DS_ERRO_1 to DS_ERRO_5, one per error join in SQLDividas. The calculation below reads them
    // by these names.
    for (int i = 1; i <= 5; ++i)
        campoOculto(QStringLiteral("DS_ERRO_%1").arg(i), QMetaType::QString);
    TCampo erros = NovoCampo(QStringLiteral("DS_ERROS"), QMetaType::QString, QStringLiteral("Erros"), true, 0, 35);
    // Joins the five descriptions of the row into one text. With no text to show the value is a
    // null string, not an empty one.
    erros.Calculo = [](const TConjuntoDados &dados) -> QVariant {
        QStringList textos;
        for (int i = 1; i <= 5; ++i)
            textos.append(dados.Valor(QStringLiteral("DS_ERRO_%1").arg(i)).toString());
        const QString texto = TextoErrosProtesto(textos);
        return texto.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(texto);
    };
    FDividas.AdicionarCampo(erros);

    // Has to come before CriarPaginaArquivo, which reads Homologacao, and it later serves the
    // transmission and the download.
    FEnderecoCentral = TEnderecoProtesto::Ler(Info.Cliente.Estado);
    // Both answers get the same fields, and before their pages are built, because
    // CriarPaginaRetorno looks up column numbers.
    DefinirCamposRetorno(cdsConfirmacao);
    DefinirCamposRetorno(cdsRetorno);

    pgcProtesto = new QTabWidget;
    pgcProtesto->setObjectName(QStringLiteral("pgcProtesto"));
    // The positions of these tabs are the page numbers of MostrarPagina: 0 the lots, 1 the
    // composition, 2 the file.
    pgcProtesto->addTab(CriarPaginaLotes(), QStringLiteral("Cadastro de &Protestos"));
    pgcProtesto->addTab(CriarPaginaComposicao(), QStringLiteral("C&omposição do Protesto"));
    pgcProtesto->addTab(CriarPaginaArquivo(), QStringLiteral("&Arquivo Gerado"));
    // The stack's positions are used as numbers elsewhere: 0 the tabs, 1 the configuration, 2 the
    // confirmation, 3 the return. AtualizarTitulo, PreencherConfiguracao and ImportarArquivo
    // depend on this order.
    stkPaginas = new QStackedWidget(this);
    stkPaginas->addWidget(pgcProtesto);
    stkPaginas->addWidget(CriarPaginaConfiguracao());
    stkPaginas->addWidget(CriarPaginaRetorno(TTipoRetornoProtesto::Confirmacao));
    stkPaginas->addWidget(CriarPaginaRetorno(TTipoRetornoProtesto::Retorno));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(stkPaginas);

    // The tab has already changed when this signal arrives, so a refused page has to be undone.
    // With no lot in the list, a click on tab 1 gets false from MostrarPagina and the index goes
    // back to 0. The blocker keeps that step back from calling this handler again. It is connected
    // after the tabs were added, so adding them does not run it.
    connect(pgcProtesto, &QTabWidget::currentChanged, this, [this](int pagina) {
        if (pagina == FPaginaAtual)
            return;
        const int anterior = FPaginaAtual;
        if (!MostrarPagina(pagina)) {
            QSignalBlocker bloqueio(pgcProtesto);
            pgcProtesto->setCurrentIndex(anterior);
        }
    });
    // Moving to another lot can change what is allowed, so the button is set again at each change
    // of row.
    connect(&FLotes, &TConjuntoDados::RegistroMudou, this, [this] { Botoes(); });
    LigarCicloConfiguracao();

    // The guide's due date matters only when CDA and guide files are generated. Passos.Gravado
    // sets the same two widgets again when the configuration is saved.
    const TParametrosProtesto parametros = TParametrosProtesto::Ler();
    lbVencimentoGuia->setVisible(parametros.GerarArquivos);
    edVencimentoGuia->setVisible(parametros.GerarArquivos);
    edVencimentoGuia->setDate(ServerToday());
    ExecutarAcao(this, [this] { AtualizarLotes(); }, Titulo);
    resize(900, 560);
}

TfrmProtesto::~TfrmProtesto() = default;

QWidget *TfrmProtesto::CriarPaginaLotes()
{
    using namespace frmprotesto;
    auto *pagina = new QWidget;
    grdLotes = Grade(pagina, "grdLotes", FLotes);
    auto *btnFechar = Botao(pagina, QStringLiteral("&Fechar"), "btnFecharLotes", 24);
    btnNovoLote = Botao(pagina, QStringLiteral("&Novo Lote"), "btnNovoLote", 35);
    btnConfigurar = Botao(pagina, QStringLiteral("&Configurar"), "btnConfigurar", 20);
    btnExcluir = Botao(pagina, QStringLiteral("&Excluir"), "btnExcluir", 22);
    btnGerarLotes = Botao(pagina, QStringLiteral("Gerar Arquivo"), "btnGerarLotes", 38);
    btnImportar = Botao(pagina, QStringLiteral("&Importar"), "btnImportar", 31);
    auto *importar = new QMenu(btnImportar);
    mniArquivoConfirmacao = importar->addAction(QStringLiteral("Arquivo Confirmação"));
    mniArquivoConfirmacao->setObjectName(QStringLiteral("mniArquivoConfirmacao"));
    mniArquivoRetorno = importar->addAction(QStringLiteral("Arquivo Retorno"));
    mniArquivoRetorno->setObjectName(QStringLiteral("mniArquivoRetorno"));
    // With a menu set, a click on the button opens the menu. That is why the button has no clicked
    // connection of its own and the two actions have theirs.
    btnImportar->setMenu(importar);
    connect(mniArquivoConfirmacao, &QAction::triggered, this, [this] {
        ExecutarAcao(this, [this] { ImportarArquivo(TTipoRetornoProtesto::Confirmacao); });
    });
    connect(mniArquivoRetorno, &QAction::triggered, this, [this] {
        ExecutarAcao(this, [this] { ImportarArquivo(TTipoRetornoProtesto::Retorno); });
    });
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {btnNovoLote, btnConfigurar, btnExcluir, btnGerarLotes, btnImportar})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(pagina);
    layout->addWidget(grdLotes, 1);
    layout->addLayout(botoes);
    connect(btnFechar, &QPushButton::clicked, this, &TF_Padrao::FecharJanela);
    connect(btnNovoLote, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { NovoLote(); }); });
    connect(btnConfigurar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Configurar(); }); });
    connect(btnExcluir, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { ExcluirLote(); }); });
    connect(btnGerarLotes, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { GerarArquivo(); }); });
    return pagina;
}

QWidget *TfrmProtesto::CriarPaginaComposicao()
{
    using namespace frmprotesto;
    auto *pagina = new QWidget;
    grdDividas = Grade(pagina, "grdDividas", FDividas);
    grdDividas->DefinirBandas(BandasDividas);
    // The footer counts debts under the first column; the loop adds one sum for each amount
    // column.
    QList<TResumoGrade> resumos{{QStringLiteral("TITULO_CEDENTE"), TTipoResumo::Contagem, QStringLiteral("Qtde: 0"), true, false}};
    for (const QString &valor : ValoresDividas)
        resumos.append({valor, TTipoResumo::Soma, QStringLiteral("R$ ,0.00"), true, false});
    grdDividas->DefinirResumos(resumos);
    auto *btnFechar = Botao(pagina, QStringLiteral("Fechar"), "btnFecharComposicao", 24);
    btnAdicionar = Botao(pagina, QStringLiteral("Adicionar Dividas"), "btnAdicionar", 1);
    btnRemover = Botao(pagina, QStringLiteral("Remover Dividas"), "btnRemover", 40);
    btnGerarComposicao = Botao(pagina, QStringLiteral("Gerar Arquivo"), "btnGerarComposicao", 38);
    // Created whatever the parameters say; the constructor then shows or hides the label and the
    // date according to GerarArquivos.
    lbVencimentoGuia = new QLabel(QStringLiteral("Vencimento da Guia"), pagina);
    edVencimentoGuia = new QDateEdit(pagina);
    edVencimentoGuia->setObjectName(QStringLiteral("edVencimentoGuia"));
    edVencimentoGuia->setCalendarPopup(true);
    edVencimentoGuia->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    pbGeracao = new QProgressBar(pagina);
    pbGeracao->setObjectName(QStringLiteral("pbGeracao"));
    // Shown only while GerarArquivo runs.
    pbGeracao->setVisible(false);
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {btnAdicionar, btnRemover, btnGerarComposicao})
        botoes->addWidget(b);
    botoes->addWidget(lbVencimentoGuia);
    botoes->addWidget(edVencimentoGuia);
    botoes->addStretch();
    botoes->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(pagina);
    layout->addWidget(grdDividas, 1);
    layout->addWidget(pbGeracao);
    layout->addLayout(botoes);
    connect(btnFechar, &QPushButton::clicked, this, &TF_Padrao::FecharJanela);
    connect(btnAdicionar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { AdicionarDividas(); }); });
    connect(btnRemover, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { RemoverDividas(); }); });
    // The same action as the button on the lots page: both generate the current lot.
    connect(btnGerarComposicao, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { GerarArquivo(); }); });
    return pagina;
}

QWidget *TfrmProtesto::CriarPaginaArquivo()
{
    using namespace frmprotesto;
    auto *pagina = new QWidget;
    memArquivo = new QPlainTextEdit(pagina);
    memArquivo->setObjectName(QStringLiteral("memArquivo"));
    memArquivo->setReadOnly(true);
    // Without wrapping and in a fixed-width font, each record stays on one line and equal columns
    // stand under each other.
    memArquivo->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixa(QStringLiteral("Monospace"));
    fixa.setStyleHint(QFont::TypeWriter);
    memArquivo->setFont(fixa);
    lbPosicao = new QLabel(pagina);
    lbPosicao->setObjectName(QStringLiteral("lbPosicao"));
    lbHomologacao = new QLabel(QStringLiteral("O webservice atual para transmissão do arquivo XML é o de homologação"), pagina);
    lbHomologacao->setObjectName(QStringLiteral("lbHomologacao"));
    lbHomologacao->setVisible(FEnderecoCentral.Homologacao);
    auto *btnFechar = Botao(pagina, QStringLiteral("&Fechar"), "btnFecharArquivo", 24);
    btnExportar = Botao(pagina, QStringLiteral("&Exportar Arquivo"), "btnExportar", 23);
    btnTransmitir = Botao(pagina, QStringLiteral("&Transmitir Arquivo"), "btnTransmitir", 86);
    // Hidden until MostrarPagina loads a lot whose format is XML.
    btnTransmitir->setVisible(false);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnExportar);
    botoes->addWidget(btnTransmitir);
    botoes->addWidget(lbHomologacao);
    botoes->addStretch();
    botoes->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(pagina);
    layout->addWidget(memArquivo, 1);
    layout->addWidget(lbPosicao);
    layout->addLayout(botoes);
    connect(btnFechar, &QPushButton::clicked, this, &TF_Padrao::FecharJanela);
    connect(btnExportar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { ExportarArquivo(); }); });
    connect(btnTransmitir, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { TransmitirArquivo(); }); });
    connect(memArquivo, &QPlainTextEdit::cursorPositionChanged, this, [this] { PosicaoArquivo(); });
    // Key events go to the editor and mouse events to its viewport, so eventFilter has to watch
    // both.
    memArquivo->installEventFilter(this);
    memArquivo->viewport()->installEventFilter(this);
    return pagina;
}

// Builds the page empty. PreencherConfiguracao loads the fields and the two layout lists each time
// editing begins, and ConfiguracaoDigitada reads them back.
QWidget *TfrmProtesto::CriarPaginaConfiguracao()
{
    using namespace frmprotesto;
    auto *pagina = new QWidget;
    edApresentante = new QLineEdit(pagina);
    edApresentante->setObjectName(QStringLiteral("edApresentante"));
    edApresentante->setMaxLength(3);
    edApresentante->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9]{0,3}")), edApresentante));
    // textEdited reports only the user's typing, so the setText below does not call this again.
    // setText also moves the cursor to the end, hence the saved position: typing b between A and C
    // gives AbC with the cursor at 2, and the field ends as ABC with the cursor still at 2.
    connect(edApresentante, &QLineEdit::textEdited, this, [this](const QString &texto) {
        const int posicao = edApresentante->cursorPosition();
        edApresentante->setText(texto.toUpper());
        edApresentante->setCursorPosition(posicao);
    });
    edMunicipio = new QSpinBox(pagina);
    edMunicipio->setObjectName(QStringLiteral("edMunicipio"));
    // Up to seven digits, the length of an IBGE municipality code.
    edMunicipio->setRange(0, 9999999);
    edBanco = new QLineEdit(pagina);
    edBanco->setObjectName(QStringLiteral("edBanco"));
    // The box only describes the bank. The id that gets stored is FBanco, which MostrarBanco sets
    // together with this text.
    edBanco->setReadOnly(true);
    btnBanco = new QPushButton(QStringLiteral("..."), pagina);
    btnBanco->setObjectName(QStringLiteral("btnBanco"));
    btnBanco->setToolTip(QStringLiteral("Selecionar a instituição financeira"));
    btnBanco->setMaximumWidth(40);
    // The click creates the selector through the factory, so without a registered one the button
    // stays disabled.
    btnBanco->setEnabled(TFabrica<ISeletorBanco>::Registrada());
    auto *banco = new QHBoxLayout;
    banco->addWidget(edBanco, 1);
    banco->addWidget(btnBanco);
    edConta = new QLineEdit(pagina);
    edConta->setObjectName(QStringLiteral("edConta"));
    edConta->setMaxLength(10);
    ckExecucao = new QCheckBox(QStringLiteral("Adicionar dívidas em execução ao lote de protesto"), pagina);
    ckExecucao->setObjectName(QStringLiteral("ckExecucao"));
    edPortador = new QLineEdit(pagina);
    edPortador->setObjectName(QStringLiteral("edPortador"));
    edPortador->setMaxLength(1);
    // Lower case is accepted while typing; ConfiguracaoDigitada turns it into upper case.
    edPortador->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[CIci]?")), edPortador));
    cbAceite = new QComboBox(pagina);
    cbAceite->setObjectName(QStringLiteral("cbAceite"));
    cbAceite->addItem(QStringLiteral("Não (N)"), QStringLiteral("N"));
    cbAceite->addItem(QStringLiteral("Sim (S)"), QStringLiteral("S"));
    // The blank choice is stored as the letter B, not as a space.
    cbAceite->addItem(QStringLiteral("Em Branco ( )"), QStringLiteral("B"));
    cbLayoutCDA = new QComboBox(pagina);
    cbLayoutCDA->setObjectName(QStringLiteral("cbLayoutCDA"));
    cbLayoutGuia = new QComboBox(pagina);
    cbLayoutGuia->setObjectName(QStringLiteral("cbLayoutGuia"));
    ckGerarArquivos = new QCheckBox(QStringLiteral("Gerar arquivos de CDA e Guia"), pagina);
    ckGerarArquivos->setObjectName(QStringLiteral("ckGerarArquivos"));
    cbFormato = new QComboBox(pagina);
    cbFormato->setObjectName(QStringLiteral("cbFormato"));
    // PreencherConfiguracao selects by position, 1 for XML and 0 for anything else, so keep this
    // order.
    cbFormato->addItems({QStringLiteral("TXT"), QStringLiteral("XML")});
    edUsuario = new QLineEdit(pagina);
    edUsuario->setObjectName(QStringLiteral("edUsuario"));
    edUsuario->setMaxLength(20);
    edSenha = new QLineEdit(pagina);
    edSenha->setObjectName(QStringLiteral("edSenha"));
    edSenha->setMaxLength(20);
    edSenha->setEchoMode(QLineEdit::Password);
    btnSalvar = Botao(pagina, QStringLiteral("&Salvar"), "btnSalvar", 42);
    btnCancelar = Botao(pagina, QStringLiteral("&Cancelar"), "btnCancelar", 10);

    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("Código do apresentante (fornecido pelo CRA), durante teste usar 999"), edApresentante);
    campos->addRow(QStringLiteral("Código do município (comarca) onde será efetuado o protesto conforme tabela do IBGE"),
                   edMunicipio);
    campos->addRow(QStringLiteral("Banco"), banco);
    campos->addRow(QStringLiteral("Conta"), edConta);
    campos->addRow(QString(), ckExecucao);
    campos->addRow(QStringLiteral("Declaração do Portador (\"C\" ou \"I\")"), edPortador);
    campos->addRow(QStringLiteral("Enviar aceite como"), cbAceite);
    campos->addRow(QString(), ckGerarArquivos);
    campos->addRow(QStringLiteral("Layout de CDA"), cbLayoutCDA);
    campos->addRow(QStringLiteral("Layout de Guia"), cbLayoutGuia);
    campos->addRow(QStringLiteral("Formato do arquivo"), cbFormato);
    campos->addRow(QStringLiteral("Usuário do Webservice XML"), edUsuario);
    campos->addRow(QStringLiteral("Senha do Webservice XML"), edSenha);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnSalvar);
    botoes->addWidget(btnCancelar);
    auto *layout = new QVBoxLayout(pagina);
    layout->addLayout(campos);
    layout->addStretch();
    layout->addLayout(botoes);
    // toggled fires only when the state changes. PreencherConfiguracao therefore sets the two
    // combos itself as well, for the case where the box already has the stored value.
    connect(ckGerarArquivos, &QCheckBox::toggled, this, [this](bool marcado) {
        cbLayoutCDA->setEnabled(marcado);
        cbLayoutGuia->setEnabled(marcado);
    });
    connect(btnBanco, &QPushButton::clicked, this, [this] {
        // The selector's result goes straight to MostrarBanco, for which zero or less means no
        // bank.
        ExecutarAcao(this, [this] { MostrarBanco(TFabrica<ISeletorBanco>::Criar()->Executar(this)); });
    });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { SalvarConfiguracao(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { CancelarConfiguracao(); }); });
    return pagina;
}

// Returns 0 when the list is empty. The callers treat 0 as no lot, so it must not be taken for an
// id.
int TfrmProtesto::LoteAtual() const
{
    return FLotes.Vazio() ? 0 : FLotes.Valor(QStringLiteral("ID_PROTESTO")).toInt();
}

// Reloads the list and returns to a lot: the one given, or with 0 the one that was current.
// NovoLote passes the new id, which makes the new lot the current row.
void TfrmProtesto::AtualizarLotes(int manter)
{
    // Has to be read before Fechar, because the current row is lost when the data set closes.
    const int lote = manter != 0 ? manter : LoteAtual();
    FLotes.Fechar();
    FLotes.Abrir();
    if (lote != 0)
        FLotes.Localizar(QStringLiteral("ID_PROTESTO"), lote);
    // Called directly so that the button is right after a reload without depending on a
    // change-of-row signal.
    Botoes();
}

void TfrmProtesto::AtualizarDividas()
{
    // The addresses are calculated again as the data set opens. Clearing the cache first makes
    // them come from the database, so an address corrected meanwhile shows up.
    FEnderecos.clear();
    FDividas.Fechar();
    FDividas.DefinirParametro(QStringLiteral("ID_PROTESTO"), LoteAtual());
    FDividas.Abrir();
}

// The answer's bands show only for a generated lot.
void TfrmProtesto::MostrarBandasRetorno(bool mostrar)
{
    const QList<TBandaGrade> bandas = grdDividas->Bandas();
    // Starts at 2 because the first two bands, debt and debtor, stay visible for every lot. A
    // column to hide has to be in a later band of BandasDividas.
    for (int banda = 2; banda < bandas.size(); ++banda)
        for (const QString &campo : bandas[banda].Campos) {
            const int coluna = FDividas.IndiceCampo(campo);
            // A band may name a field the data set does not have; its index is negative and it is
            // passed over.
            if (coluna >= 0)
                grdDividas->setColumnHidden(coluna, !mostrar);
        }
}

// Five calculated fields ask for the address of the same row. The first call fetches it and the
// other four find it in FEnderecos, so 200 debts cost 200 lookups and not 1000. The reference
// points into that cache, which AtualizarDividas clears, so take what you need from it at once.
const TItemProtesto &TfrmProtesto::EnderecoDaDivida(const TConjuntoDados &dados)
{
    const int divida = dados.Valor(QStringLiteral("TITULO_CEDENTE")).toInt();
    auto achado = FEnderecos.find(divida);
    if (achado == FEnderecos.end()) {
        TItemProtesto item;
        // The address reader is created on first use and kept for the later debts.
        if (!FEndereco)
            FEndereco = std::make_unique<TEnderecoEntregaProtesto>();
        FEndereco->Preencher(item, dados.Valor(QStringLiteral("D001")).toString().trimmed(),
                                 dados.Valor(QStringLiteral("D019")).toString(), dados.Valor(QStringLiteral("D011")));
        achado = FEnderecos.insert(divida, item);
    }
    return *achado;
}

void TfrmProtesto::Botoes()
{
    // -1 stands for an empty list. Only an open lot or an error lot can have its file generated.
    const int situacao = FLotes.Vazio() ? -1 : FLotes.Valor(QStringLiteral("TP_LOTE")).toInt();
    const bool editavel = situacao == loteProtestoAberto || situacao == loteProtestoErro;
    btnGerarLotes->setEnabled(editavel);
}

// A page shown alone names itself in the caption.
void TfrmProtesto::AtualizarTitulo()
{
    // Indexed by the stack's page number. Entry 0 is blank because the tabs use the plain title,
    // so a new page in the stack needs its entry at the same position.
    static const QStringList sozinhas{QString(), QStringLiteral("Configuração"),
                                      QStringLiteral("Importação de Arquivo Confirmação"),
                                      QStringLiteral("Importação de Arquivo Retorno")};
    const int pagina = stkPaginas->currentIndex();
    // Page 2, for instance, gives "Manutenção de Protestos [Importação de Arquivo Confirmação]".
    if (pagina > 0 && pagina < sozinhas.size())
        setWindowTitle(frmprotesto::Titulo + QStringLiteral(" [") + sozinhas[pagina] + u']');
    else
        setWindowTitle(frmprotesto::Titulo);
}

// Loads a tab and brings it to the front, also from the configuration or an answer page. Returns
// false, with nothing changed, when there is no lot for tabs 1 and 2 or when the lot is still
// editable for tab 2. Tab 0 is not refused. The current tab is loaded again when asked for, which
// is how callers refresh it.
bool TfrmProtesto::MostrarPagina(int pagina)
{
    const int lote = LoteAtual();
    if (pagina != 0 && lote == 0)
        return false;
    if (pagina == 1) {
        const TLoteProtesto dados = TLotesProtesto::Ler(lote);
        btnAdicionar->setEnabled(dados.Editavel());
        btnRemover->setEnabled(dados.Editavel());
        btnGerarComposicao->setEnabled(dados.Editavel());
        // The confirmation and return columns mean something only once the lot is generated.
        MostrarBandasRetorno(dados.Situacao == loteProtestoGerado);
        AtualizarDividas();
    } else if (pagina == 2) {
        const TLoteProtesto dados = TLotesProtesto::Ler(lote);
        // An editable lot can still change its debts, so its file page stays closed until the file
        // is generated.
        if (dados.Editavel())
            return false;
        memArquivo->setPlainText(TLotesProtesto::RetornaArquivo(lote));
        btnTransmitir->setVisible(dados.Formato == QStringLiteral("XML"));
        btnTransmitir->setEnabled(true);
        PosicaoArquivo();
    }
    // Set only after the last point where the page can be refused. The tab handler takes this
    // value as the page to go back to.
    FPaginaAtual = pagina;
    if (pgcProtesto->currentIndex() != pagina) {
        // The page is already loaded here, so the tab handler is kept out of the change.
        QSignalBlocker bloqueio(pgcProtesto);
        pgcProtesto->setCurrentIndex(pagina);
    }
    stkPaginas->setCurrentIndex(0);
    AtualizarTitulo();
    return true;
}

void TfrmProtesto::PosicaoArquivo()
{
    // Qt counts blocks and positions from 0, the label from 1: the start of the file reads "Linha
    // 1  Coluna 1". Each line of the file is one block.
    const QTextCursor cursor = memArquivo->textCursor();
    lbPosicao->setText(QStringLiteral("Linha %1  Coluna %2").arg(cursor.blockNumber() + 1).arg(cursor.positionInBlock() + 1));
}

void TfrmProtesto::NovoLote()
{
    const int lote = TLotesProtesto::NovoLote(TParametrosProtesto::Ler());
    AtualizarLotes(lote);
    // AdicionarDividas adds to the current lot. The comparison makes sure that this is the new
    // one, so that a lot not found after the reload does not send the debts to another.
    if (LoteAtual() == lote && MostrarPagina(1))
        AdicionarDividas();
}

// The debts are chosen through the filter builder of the data dictionary, which is created at the
// first call and reused. The filter text and its limit then go to TLotesProtesto, which does the
// adding.
void TfrmProtesto::AdicionarDividas()
{
    const TParametrosProtesto parametros = TParametrosProtesto::Ler();
    if (!FDicionario) {
        FDicionario = std::make_unique<TDicionario_Dados>();
        FDicionario->Table = QStringLiteral("KOLT_LDivida");
        FDicionario->KeyField = QStringLiteral("D000");
        FDicionario->Options = TDicionario_Dados::ddUseFilter;
        FDicionario->SetCamposAdicionais(QStringLiteral("D000,D011"));
        // A condition that no row meets: activating the dictionary loads no debts, since only its
        // filter object is wanted here.
        FDicionario->SetExternalFilter(QStringLiteral("0=1"));
        FDicionario->Activate();
        if (parametros.Execucao && FDicionario->FilterObj())
            AdicionarFiltroExecucaoProtesto(*FDicionario->FilterObj());
    }
    TConstrutorDeFiltro *filtro = FDicionario->FilterObj();
    // Without a filter object there is nothing to ask the clerk, so nothing is added.
    if (!filtro)
        return;
    filtro->ExibirLimite();
    // A cancelled dialog and a blank filter both end here, so no debts are added without a
    // condition.
    if (!filtro->Executar() || filtro->Resultado.trimmed().isEmpty())
        return;
    TLotesProtesto::AdicionarDividas(LoteAtual(), filtro->Resultado, filtro->Limite, parametros.Execucao);
    AtualizarDividas();
}

void TfrmProtesto::RemoverDividas()
{
    QList<int> dividas;
    // The edit role gives the stored number rather than the formatted text. The ids are all
    // collected before AtualizarDividas reopens the data set, after which these indexes would no
    // longer be valid.
    for (const QModelIndex &linha : grdDividas->selectionModel()->selectedRows())
        dividas.append(FDividas.index(linha.row(), 0).data(Qt::EditRole).toInt());
    TLotesProtesto::RemoverDividas(LoteAtual(), dividas);
    AtualizarDividas();
}

// The refusals are thrown before the question, so the clerk is not asked to confirm something that
// cannot be done. The lot's state is read again here rather than taken from the grid.
void TfrmProtesto::ExcluirLote()
{
    const QString titulo = QStringLiteral("Excluir lote de protesto");
    const int lote = LoteAtual();
    if (lote == 0)
        throw ERecusa(titulo, QStringLiteral("Não há lote selecionado para excluir!"));
    if (!TLotesProtesto::Ler(lote).Editavel())
        throw ERecusa(titulo, QStringLiteral("Somente lote aberto pode ser excluído!"));
    if (!Dialogos().Pergunta(titulo, QStringLiteral("Deseja realmente excluir o lote selecionado?")))
        return;
    TLotesProtesto::Excluir(lote);
    AtualizarLotes();
}

// Serves the buttons on both the lots page and the composition page. Asks for a folder if needed,
// generates, reloads the list, reports, then shows the file and offers to save it.
void TfrmProtesto::GerarArquivo()
{
    const int lote = LoteAtual();
    if (lote == 0)
        return;
    FLoteUnico.Executar([&] {
        const TParametrosProtesto parametros = TParametrosProtesto::Ler();
        TOpcoesGeracaoProtesto opcoes;
        opcoes.VencimentoGuia = edVencimentoGuia->date();
        // The folder is needed only for a TXT lot with CDA and guide files switched on. Cancelling
        // the choice leaves the batch before anything is generated.
        if (parametros.GerarArquivos && TLotesProtesto::Ler(lote).Formato == QStringLiteral("TXT")) {
            opcoes.Pasta = TfrmSelecaoPasta::SelecionarCaminho();
            if (opcoes.Pasta.isEmpty())
                return;
        }
        TResultadoGeracaoProtesto resultado;
        pbGeracao->setVisible(true);
        try {
            TcxProgressControl progresso(pbGeracao);
            resultado = TLotesProtesto::GerarArquivo(lote, parametros, opcoes, &progresso);
        } catch (...) {
            pbGeracao->setVisible(false);
            // Reloaded on failure as well, so that the list shows the state in which the lot was
            // left.
            AtualizarLotes(lote);
            throw;
        }
        pbGeracao->setVisible(false);
        AtualizarLotes(lote);
        // Guides that failed are listed as a warning and do not stop the rest: the result message
        // and the file still follow.
        if (!resultado.FalhasGuias.isEmpty())
            Dialogos().Mensagem(QStringLiteral("Erros ao gerar guia"), resultado.FalhasGuias.join(u'\n'),
                                IDialogos::TIcone::Aviso);
        Dialogos().Mensagem(resultado.Titulo, resultado.Mensagem, IDialogos::TIcone::Informacao);
        // Comes after the generation because page 2 refuses an editable lot.
        MostrarPagina(2);
        // The lot is read again after the generation. Cancelling the dialog gives an empty path,
        // which GravarArquivo ignores; the text remains available through RetornaArquivo and can
        // be exported later.
        GravarArquivo(TLotesProtesto::Ler(lote), EscolherArquivo(resultado.NomeArquivo));
    });
}

void TfrmProtesto::ExportarArquivo(const QString &arquivo)
{
    // The text box is filled by MostrarPagina(2) or by GravarArquivo, so an empty one means there
    // is no file to export.
    if (memArquivo->toPlainText().isEmpty())
        throw ERecusa(QStringLiteral("Exportar Arquivo"), QStringLiteral("Arquivo não foi gerado!"));
    const TLoteProtesto lote = TLotesProtesto::Ler(LoteAtual());
    // A path given by the caller skips the dialog.
    GravarArquivo(lote, arquivo.isEmpty() ? EscolherArquivo(lote.NomeArquivo) : arquivo);
}

QString TfrmProtesto::EscolherArquivo(const QString &proposto)
{
    // The filter follows the proposed name's last extension: a name ending in .xml offers "Arquivo
    // de protesto (*.xml)".
    const QString filtro = QStringLiteral("Arquivo de protesto (*.%1)").arg(QFileInfo(proposto).suffix());
    // EscolherDestino, when set, answers in place of the dialog, with the same proposal and
    // filter.
    return EscolherDestino ? EscolherDestino(proposto, filtro)
                           : QFileDialog::getSaveFileName(this, QStringLiteral("Exportar arquivo"), proposto, filtro);
}

void TfrmProtesto::GravarArquivo(const TLoteProtesto &lote, const QString &destino)
{
    if (destino.isEmpty())
        return;
    // The text comes from the lot and not from the text box, so the file written is the stored
    // one. The box is set to the same text, and BytesArquivo turns it into the bytes to write.
    const QString texto = TLotesProtesto::RetornaArquivo(lote.Id);
    memArquivo->setPlainText(texto);
    GravarArquivoInteiro(destino, TLotesProtesto::BytesArquivo(texto));
}

// Only watches: the event goes on to the base in every case, so the editor still handles it.
bool TfrmProtesto::eventFilter(QObject *objeto, QEvent *evento)
{
    if (memArquivo && (objeto == memArquivo->viewport() || objeto == memArquivo)) {
        const QEvent::Type tipo = evento->type();
        // A mouse press is seen here before the editor moves its cursor; the new position is then
        // reported through cursorPositionChanged.
        if (tipo == QEvent::MouseButtonPress || tipo == QEvent::Enter || tipo == QEvent::KeyRelease)
            PosicaoArquivo();
    }
    return TF_Padrao::eventFilter(objeto, evento);
}

void TfrmProtesto::Configurar()
{
    DeclararParametroProtesto();
    // The page is not opened here. The record cycle calls Passos.Editar, and PreencherConfiguracao
    // fills the page and shows it.
    FConfiguracao.Editar();
}

// The configuration page edits on the record cycle: "&Configurar" opens
// the stored configuration for editing, "&Salvar" writes it, "&Cancelar"
// drops it; both return to the lots.
void TfrmProtesto::LigarCicloConfiguracao()
{
    FConfiguracao.DefinirGerencia(true);
    FConfiguracao.DefinirListaVazia(false);
    FConfiguracao.Passos.Editar = [this] { PreencherConfiguracao(); };
    // The operation is ignored because there is a single configuration: what is written is
    // whatever the page holds.
    FConfiguracao.Passos.Gravar = [this](TOperacao) { SalvarConfiguracaoProtesto(ConfiguracaoDigitada()); };
    // Runs once the configuration is written. The due date has to follow the check box now, since
    // the constructor read the parameter only when the window opened.
    FConfiguracao.Passos.Gravado = [this] {
        const bool gerar = ckGerarArquivos->isChecked();
        lbVencimentoGuia->setVisible(gerar);
        edVencimentoGuia->setVisible(gerar);
        FecharConfiguracao();
    };
    FConfiguracao.Passos.Cancelar = [this] { FecharConfiguracao(); };
    FConfiguracao.Passos.Mudou = [this] {
        btnSalvar->setEnabled(FConfiguracao.Habilitada(TAcaoCadastro::Salvar));
        btnCancelar->setEnabled(FConfiguracao.Habilitada(TAcaoCadastro::Cancelar));
    };
    // Called once by hand so that both buttons start in the right state, before the cycle has
    // reported any change.
    FConfiguracao.Passos.Mudou();
}

// Fills every field before the page is shown. ConfiguracaoDigitada is its counterpart: a new
// setting has to be added to both, or it would be lost on saving.
void TfrmProtesto::PreencherConfiguracao()
{
    const TConfiguracaoProtesto c = LerConfiguracaoProtesto();
    edApresentante->setText(c.Apresentante);
    edMunicipio->setValue(c.Municipio);
    MostrarBanco(c.Banco);
    edConta->setText(c.Conta);
    ckExecucao->setChecked(c.Execucao);
    edPortador->setText(c.Portador);
    // findData returns -1 for a value that is not in the list. qMax turns that into 0, the first
    // entry, which here is "Não (N)".
    cbAceite->setCurrentIndex(qMax(0, cbAceite->findData(c.Aceite)));
    // Layouts only appends, so without clear the list would double at each visit. The selection
    // further down has to wait until the lists are filled.
    cbLayoutCDA->clear();
    frmprotesto::Layouts(cbLayoutCDA, 1001);
    cbLayoutGuia->clear();
    frmprotesto::Layouts(cbLayoutGuia, 7);
    cbLayoutCDA->setCurrentIndex(qMax(0, cbLayoutCDA->findData(c.LayoutCDA)));
    cbLayoutGuia->setCurrentIndex(qMax(0, cbLayoutGuia->findData(c.LayoutGuia)));
    ckGerarArquivos->setChecked(c.GerarArquivos);
    cbLayoutCDA->setEnabled(c.GerarArquivos);
    cbLayoutGuia->setEnabled(c.GerarArquivos);
    cbFormato->setCurrentIndex(c.Formato == QStringLiteral("XML") ? 1 : 0);
    edUsuario->setText(c.Usuario);
    edSenha->setText(c.Senha);
    stkPaginas->setCurrentIndex(1);
    AtualizarTitulo();
    // Shown last, when the page is already visible behind the message.
    if (!c.AvisoSenha.isEmpty())
        Dialogos().Mensagem(QStringLiteral("Atenção!"), c.AvisoSenha, IDialogos::TIcone::Aviso);
}

// Keeps the id in FBanco and describes the bank in the box. Zero or a negative id means no bank
// and leaves the box empty. An id whose row is not found is kept too, with an empty box.
void TfrmProtesto::MostrarBanco(int banco)
{
    FBanco = banco > 0 ? banco : 0;
    edBanco->clear();
    if (FBanco == 0)
        return;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select BANCO, NOME_BANCO, AGENCIA from UVE_BANCOS where REFERENCIAL = :ID"));
    consulta.Vincular(QStringLiteral("ID"), FBanco);
    consulta.Executar();
    if (consulta.Proximo())
        edBanco->setText(QStringLiteral("%1 %2 Agência %3")
                             .arg(consulta.Valor(0).toString().trimmed(), consulta.Valor(1).toString().trimmed(),
                                  consulta.Valor(2).toString().trimmed()));
}

// Collects the page into a record and checks nothing itself. The layouts are read even while their
// combos are disabled, so switching the files off keeps the chosen layouts.
TConfiguracaoProtesto TfrmProtesto::ConfiguracaoDigitada() const
{
    TConfiguracaoProtesto c;
    c.Apresentante = edApresentante->text();
    c.Municipio = edMunicipio->value();
    c.Banco = FBanco;
    c.Conta = edConta->text();
    c.Execucao = ckExecucao->isChecked();
    c.Portador = edPortador->text().toUpper();
    c.Aceite = cbAceite->currentData().toString();
    // An empty combo has no current data, and toInt would turn that into 0. The test makes it -1,
    // the same as the blank entry.
    c.LayoutCDA = cbLayoutCDA->currentData().isValid() ? cbLayoutCDA->currentData().toInt() : -1;
    c.LayoutGuia = cbLayoutGuia->currentData().isValid() ? cbLayoutGuia->currentData().toInt() : -1;
    c.GerarArquivos = ckGerarArquivos->isChecked();
    c.Formato = cbFormato->currentText();
    c.Usuario = edUsuario->text();
    c.Senha = edSenha->text();
    return c;
}

void TfrmProtesto::SalvarConfiguracao()
{
    // The page is not closed here: Passos.Gravado does that after the write.
    FConfiguracao.Salvar();
}

void TfrmProtesto::CancelarConfiguracao()
{
    // Passos.Cancelar closes the page, so the typed values are dropped without being written.
    FConfiguracao.Cancelar();
}

void TfrmProtesto::FecharConfiguracao()
{
    stkPaginas->setCurrentIndex(0);
    // Page 0 is not refused, so this also brings the tab number and the caption back in line with
    // the stack.
    MostrarPagina(0);
}

void TfrmProtesto::closeEvent(QCloseEvent *evento)
{
    // A running batch still uses this window's progress bar and local variables, so the window
    // cannot close under it.
    if (FLoteUnico.EmExecucao()) {
        evento->ignore();
        return;
    }
    if (FConfiguracao.AlteracoesPendentes()) {
        const int resposta = PerguntarAlteracoesNaoSalvas(QStringLiteral("Configuração"));
        // Stays false for any answer other than yes or no, which keeps the window open. After a
        // yes, the window closes only if the save went through and no changes are pending; after a
        // no, only if the cancel went through.
        bool fechar = false;
        if (resposta == IDialogos::mrSim)
            fechar = ExecutarAcao(this, [this] { SalvarConfiguracao(); }) && !FConfiguracao.AlteracoesPendentes();
        else if (resposta == IDialogos::mrNao)
            fechar = ExecutarAcao(this, [this] { CancelarConfiguracao(); });
        if (!fechar) {
            evento->ignore();
            return;
        }
    }
    TF_Padrao::closeEvent(evento);
}

// Declares the fields of an in-memory data set: there is no connection and no query, and
// PreencherRetorno supplies the rows. Both answers use the same fields.
void TfrmProtesto::DefinirCamposRetorno(TConjuntoDados &dados)
{
    const auto campo = [&dados](const QString &nome, QMetaType::Type tipo, const QString &rotulo, bool visivel,
                                int tamanho, int largura) {
        TCampo c = NovoCampo(nome, tipo, rotulo, visivel, tamanho, largura);
        // Dates and amounts get their display format from the type, so a new column of either kind
        // needs nothing more.
        if (tipo == QMetaType::QDate)
            c.FormatoExibicao = QStringLiteral("dd/MM/yyyy");
        else if (tipo == QMetaType::Double)
            c.FormatoExibicao = QStringLiteral("R$ ,0.00");
        dados.AdicionarCampo(c);
    };
    // Hidden, but the row colouring depends on it: 0 marks a debt whose protest was not found.
    campo(QStringLiteral("ID_PROTESTO"), QMetaType::Int, QStringLiteral("Lote"), false, 0, 0);
    campo(QStringLiteral("ID_DIVIDA"), QMetaType::Int, QStringLiteral("Dívida"), true, 0, 10);
    campo(QStringLiteral("CARTORIO"), QMetaType::Int, QStringLiteral("Cartório"), true, 0, 8);
    campo(QStringLiteral("PROTOCOLO"), QMetaType::QString, QStringLiteral("Protocolo"), true, 10, 11);
    campo(QStringLiteral("DT_PROTOCOLO"), QMetaType::QDate, QStringLiteral("Data Protocolo"), true, 0, 12);
    campo(QStringLiteral("TP_OCORRENCIA"), QMetaType::QString, QStringLiteral("Tipo Ocorrência"), true, 1, 8);
    campo(QStringLiteral("DT_OCORRENCIA"), QMetaType::QDate, QStringLiteral("Data Ocorrência"), true, 0, 12);
    campo(QStringLiteral("DS_OCORRENCIA"), QMetaType::QString, QStringLiteral("Ocorrência"), true, 255, 25);
    campo(QStringLiteral("DS_ERROS"), QMetaType::QString, QStringLiteral("Erros"), true, 1500, 40);
    campo(QStringLiteral("VL_CUSTAS_PROTESTO"), QMetaType::Double, QStringLiteral("Protesto"), true, 0, 12);
    campo(QStringLiteral("VL_CUSTAS_CARTORIO"), QMetaType::Double, QStringLiteral("Cartório"), true, 0, 12);
    campo(QStringLiteral("VL_DESPESAS"), QMetaType::Double, QStringLiteral("Valor"), true, 0, 12);
    // ID_ERRO_1 to ID_ERRO_5, the hidden codes that PreencherRetorno fills from the five errors of
    // a row.
    for (int i = 1; i <= 5; ++i)
        campo(QStringLiteral("ID_ERRO_%1").arg(i), QMetaType::Int, QStringLiteral("ID_ERRO_%1").arg(i), false, 0, 0);
    campo(QStringLiteral("VL_TITULO"), QMetaType::Double, QStringLiteral("Título"), true, 0, 12);
    campo(QStringLiteral("VL_SALDO"), QMetaType::Double, QStringLiteral("Saldo"), true, 0, 12);
    campo(QStringLiteral("VL_DEMAIS_DESPESAS"), QMetaType::Double, QStringLiteral("Demais Despesas"), true, 0, 12);
    campo(QStringLiteral("DT_CONFIRMACAO"), QMetaType::QDateTime, QStringLiteral("DT_CONFIRMACAO"), false, 0, 0);
    campo(QStringLiteral("DT_RETORNO"), QMetaType::QDateTime, QStringLiteral("DT_RETORNO"), false, 0, 0);
    // Comes last, when all the fields have been declared.
    dados.CriarDados();
}

// Builds the page of one answer type. The two differ in object names, amount columns and sums; the
// rest is shared.
QWidget *TfrmProtesto::CriarPaginaRetorno(TTipoRetornoProtesto tipo)
{
    using namespace frmprotesto;
    const bool confirmacao = tipo == TTipoRetornoProtesto::Confirmacao;
    TConjuntoDados &dados = DadosRetorno(tipo);
    auto *pagina = new QWidget;
    TGradeKolt *grade = Grade(pagina, confirmacao ? "grdConfirmacao" : "grdRetorno", dados);
    grade->DefinirBandas(BandasRetorno(tipo));
    QList<TResumoGrade> resumos{{QStringLiteral("ID_DIVIDA"), TTipoResumo::Contagem, QStringLiteral("Qtde: 0"), true, false}};
    QStringList valores{QStringLiteral("VL_CUSTAS_PROTESTO"), QStringLiteral("VL_CUSTAS_CARTORIO"),
                        QStringLiteral("VL_DESPESAS")};
    if (!confirmacao)
        valores += {QStringLiteral("VL_TITULO"), QStringLiteral("VL_SALDO"), QStringLiteral("VL_DEMAIS_DESPESAS")};
    else
        for (const char *oculto : {"VL_TITULO", "VL_SALDO", "VL_DEMAIS_DESPESAS"})
            grade->setColumnHidden(dados.IndiceCampo(QString::fromLatin1(oculto)), true);
    for (const QString &valor : valores)
        resumos.append({valor, TTipoResumo::Soma, QStringLiteral("R$ ,0.00"), true, false});
    grade->DefinirResumos(resumos);
    // The first match decides: a row without a lot is painted as not found even if it also has
    // errors. An empty ID_PROTESTO reads as 0 and counts as not found.
    grade->DefinirCorLinha([&dados](int linha) {
        const QModelIndex lote = dados.index(linha, dados.IndiceCampo(QStringLiteral("ID_PROTESTO")));
        if (lote.data(Qt::EditRole).toInt() == 0)
            return CorNaoEncontrado;
        const QModelIndex erros = dados.index(linha, dados.IndiceCampo(QStringLiteral("DS_ERROS")));
        if (!erros.data(Qt::EditRole).toString().trimmed().isEmpty())
            return CorErros;
        return QColor(Qt::white);
    });
    auto *progresso = new QProgressBar(pagina);
    progresso->setObjectName(confirmacao ? QStringLiteral("pbConfirmacao") : QStringLiteral("pbRetorno"));
    progresso->setVisible(false);
    auto *btnVoltar = Botao(pagina, QStringLiteral("&Voltar"), confirmacao ? "btnVoltarConfirmacao" : "btnVoltarRetorno", 44);
    auto *aplicar = Botao(pagina, QStringLiteral("&Confirmar"), confirmacao ? "btnConfirmar" : "btnRetorno", 11);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(Legenda(pagina, QStringLiteral("Protesto não encontrado"), CorNaoEncontrado));
    botoes->addWidget(Legenda(pagina, QStringLiteral("Erros de confirmação"), CorErros));
    botoes->addStretch();
    botoes->addWidget(aplicar);
    botoes->addWidget(btnVoltar);
    auto *layout = new QVBoxLayout(pagina);
    layout->addWidget(grade, 1);
    layout->addWidget(progresso);
    layout->addLayout(botoes);
    connect(btnVoltar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Voltar(); }); });
    // The type is captured by value, because the click comes long after this method has returned.
    connect(aplicar, &QPushButton::clicked, this, [this, tipo] { ExecutarAcao(this, [this, tipo] { AplicarArquivo(tipo); }); });
    // The widgets are kept by type so that ImportarArquivo and AplicarArquivo can pick the right
    // set.
    if (confirmacao) {
        grdConfirmacao = grade;
        pbConfirmacao = progresso;
        btnConfirmar = aplicar;
    } else {
        grdRetorno = grade;
        pbRetorno = progresso;
        btnRetorno = aplicar;
    }
    return pagina;
}

// A notice from the service is shown whether or not the transmission succeeded. Without success
// the clerk stays on the file page and can try again; with it the list is reloaded and shown.
void TfrmProtesto::TransmitirArquivo()
{
    const int lote = LoteAtual();
    if (lote == 0)
        return;
    TServicoProtesto servico(FEnderecoCentral);
    const TRespostaProtesto resposta = TransmitirLoteProtesto(lote, servico);
    if (!resposta.Aviso.isEmpty())
        Dialogos().Mensagem(QStringLiteral("Aviso de Comunicação"), resposta.Aviso, IDialogos::TIcone::Informacao);
    if (!resposta.Sucesso)
        return;
    AtualizarLotes(lote);
    MostrarPagina(0);
}

// Gets the text and the name of an answer file, by download or from disk. texto and nome are set
// only when it returns true. A TXT lot goes straight to the file dialog; another format tries the
// service first and offers the dialog when no file came.
bool TfrmProtesto::ObterArquivo(TTipoRetornoProtesto tipo, const TLoteProtesto &lote, QString &texto, QString &nome)
{
    const frmprotesto::TTextosRetorno textos = frmprotesto::TextosRetorno(tipo);
    if (lote.Formato != QStringLiteral("TXT")) {
        // The question is asked only when the address is the homologation one, and a no gives up
        // the import altogether.
        if (FEnderecoCentral.Homologacao && !Dialogos().Pergunta(textos.Caption, textos.Baixar))
            return false;
        TServicoProtesto servico(FEnderecoCentral);
        const TDownloadProtesto download = BaixarArquivoProtesto(tipo, lote, servico);
        if (!download.Resposta.Aviso.isEmpty())
            Dialogos().Mensagem(QStringLiteral("Aviso de Comunicação"), download.Resposta.Aviso,
                                IDialogos::TIcone::Informacao);
        // A downloaded file needs no dialog; its name comes from the service and is checked by
        // ImportarArquivo like any other.
        if (download.Arquivo) {
            texto = download.Texto;
            nome = download.NomeArquivo;
            return true;
        }
        if (!Dialogos().Pergunta(textos.Caption, textos.Manual))
            return false;
    }
    // EscolherOrigem, when set, answers in place of the dialog. An empty path means cancelled.
    const QString arquivo = EscolherOrigem
        ? EscolherOrigem(textos.Filtro)
        : QFileDialog::getOpenFileName(this, QStringLiteral("Importar arquivos"), QString(), textos.Filtro);
    if (arquivo.isEmpty())
        return false;
    texto = LerArquivoRetornoProtesto(arquivo);
    nome = arquivo;
    return true;
}

// Reads an answer file for the current lot and shows its rows; nothing is applied here. The page
// is emptied first and filled only after the whole file was read, so a failure on the way leaves
// it empty with its button disabled.
void TfrmProtesto::ImportarArquivo(TTipoRetornoProtesto tipo)
{
    const int id = LoteAtual();
    if (id == 0)
        return;
    const TLoteProtesto lote = TLotesProtesto::Ler(id);
    // Comes before any question or download. It returns nothing that is tested here, so it can
    // stop the import only by throwing.
    ExigirSituacaoRetornoProtesto(tipo, lote);
    QString texto;
    QString nome;
    if (!ObterArquivo(tipo, lote, texto, nome))
        return;
    const bool confirmacao = tipo == TTipoRetornoProtesto::Confirmacao;
    TGradeKolt *grade = confirmacao ? grdConfirmacao : grdRetorno;
    QProgressBar *barra = confirmacao ? pbConfirmacao : pbRetorno;
    QPushButton *aplicar = confirmacao ? btnConfirmar : btnRetorno;
    // Only a file read whole, with something for the lot, may be applied.
    aplicar->setEnabled(false);
    // Drops the rows of an earlier file, so that they cannot be taken for those of this one.
    PreencherRetorno(tipo, {});
    stkPaginas->setCurrentIndex(confirmacao ? 2 : 3);
    AtualizarTitulo();
    QList<TBandaGrade> bandas = grade->Bandas();
    // Removes the name of an earlier file from the band. Bandas gives a list that is changed here
    // and has to be handed back through DefinirBandas.
    bandas[0].Titulo = QStringLiteral("Dados da dívida");
    grade->DefinirBandas(bandas);
    // A name that does not fit the lot's own file stops the import: the page is open but empty,
    // and the button stays disabled.
    if (!ValidarNomeArquivoProtesto(nome, lote.NomeArquivo))
        return;
    bandas[0].Titulo = QStringLiteral("Dados da dívida - Arquivo ") + QFileInfo(nome).fileName();
    grade->DefinirBandas(bandas);
    // Declared outside the batch because its rows and Aplicavel are used after it.
    TLeituraRetornoProtesto leitura;
    FLoteUnico.Executar([&] {
        barra->setVisible(true);
        try {
            TcxProgressControl progresso(barra);
            leitura = LerRetornoProtesto(tipo, texto, nome, lote, &progresso);
        } catch (...) {
            barra->setVisible(false);
            throw;
        }
        barra->setVisible(false);
    });
    PreencherRetorno(tipo, leitura.Linhas);
    aplicar->setEnabled(leitura.Aplicavel());
}

// Replaces the rows of one answer: the typed list is kept and the data set behind the grid is
// rebuilt from it. An empty list clears both.
void TfrmProtesto::PreencherRetorno(TTipoRetornoProtesto tipo, const QList<TLinhaRetornoProtesto> &linhas)
{
    using frmprotesto::Data;
    (tipo == TTipoRetornoProtesto::Confirmacao ? FLinhasConfirmacao : FLinhasRetorno) = linhas;
    TConjuntoDados &dados = DadosRetorno(tipo);
    dados.Esvaziar();
    for (const TLinhaRetornoProtesto &linha : linhas) {
        dados.Adicionar();
        dados.DefinirValor(QStringLiteral("ID_PROTESTO"), linha.IdProtesto);
        dados.DefinirValor(QStringLiteral("ID_DIVIDA"), linha.IdDivida);
        dados.DefinirValor(QStringLiteral("CARTORIO"), linha.Cartorio);
        dados.DefinirValor(QStringLiteral("PROTOCOLO"), linha.Protocolo);
        dados.DefinirValor(QStringLiteral("DT_PROTOCOLO"), Data(linha.DtProtocolo));
        dados.DefinirValor(QStringLiteral("TP_OCORRENCIA"), linha.TpOcorrencia);
        dados.DefinirValor(QStringLiteral("DT_OCORRENCIA"), Data(linha.DtOcorrencia));
        dados.DefinirValor(QStringLiteral("DS_OCORRENCIA"), linha.DsOcorrencia);
        dados.DefinirValor(QStringLiteral("DS_ERROS"), linha.DsErros);
        // The costs of a row that was not filled stay null, so the grid shows blank cells instead
        // of zeros.
        if (linha.Preenchida) {
            dados.DefinirValor(QStringLiteral("VL_CUSTAS_PROTESTO"), linha.VlCustasProtesto);
            dados.DefinirValor(QStringLiteral("VL_CUSTAS_CARTORIO"), linha.VlCustasCartorio);
            dados.DefinirValor(QStringLiteral("VL_DESPESAS"), linha.VlDespesas);
        }
        // The array counts from 0 and the fields from 1: Erros[0] goes to ID_ERRO_1 and Erros[4]
        // to ID_ERRO_5.
        for (int e = 0; e < 5; ++e)
            dados.DefinirValor(QStringLiteral("ID_ERRO_%1").arg(e + 1), linha.Erros[e]);
        dados.DefinirValor(QStringLiteral("VL_TITULO"), linha.VlTitulo);
        dados.DefinirValor(QStringLiteral("VL_SALDO"), linha.VlSaldo);
        dados.DefinirValor(QStringLiteral("VL_DEMAIS_DESPESAS"), linha.VlDemaisDespesas);
        dados.DefinirValor(QStringLiteral("DT_CONFIRMACAO"), linha.DtConfirmacao);
        dados.DefinirValor(QStringLiteral("DT_RETORNO"), linha.DtRetorno);
        dados.Gravar();
    }
    // After the appends the last row is current; the clerk should start at the first.
    if (!dados.Vazio())
        dados.Primeiro();
}

// Applies the rows kept by ImportarArquivo to the current lot, after a question that says what
// happens to the debts not found and to those with errors.
void TfrmProtesto::AplicarArquivo(TTipoRetornoProtesto tipo)
{
    const int lote = LoteAtual();
    if (lote == 0)
        return;
    const QString titulo = QStringLiteral("Confirmar Arquivo");
    if (!Dialogos().Pergunta(titulo, frmprotesto::TextosRetorno(tipo).Aplicar))
        return;
    QProgressBar *barra = tipo == TTipoRetornoProtesto::Confirmacao ? pbConfirmacao : pbRetorno;
    TAplicacaoRetornoProtesto resultado;
    FLoteUnico.Executar([&] {
        barra->setVisible(true);
        try {
            TcxProgressControl progresso(barra);
            // Works on the typed rows already read, not on the file, which is not opened again.
            resultado = AplicarRetornoProtesto(tipo, lote, LinhasLidas(tipo), &progresso);
        } catch (...) {
            barra->setVisible(false);
            throw;
        }
        barra->setVisible(false);
    });
    // An empty message ends it here, with the page still open and the list not reloaded.
    if (resultado.Mensagem.isEmpty())
        return;
    Dialogos().Mensagem(resultado.Titulo, resultado.Mensagem, IDialogos::TIcone::Aviso);
    // Reloaded before going back, so that the list the clerk returns to already shows the lot's
    // new state.
    AtualizarLotes(lote);
    Voltar();
}

// The rows read stay in memory until the next import of the same type replaces them.
void TfrmProtesto::Voltar()
{
    stkPaginas->setCurrentIndex(0);
    MostrarPagina(0);
}

#include "moc_frmProtesto.cpp"
