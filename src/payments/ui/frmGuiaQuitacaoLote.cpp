/*
 * Generates settlement guides for a batch of debts and sends them to a printer without preview.
 * GerarGuias builds the window, has FLote read the debts and runs it modally, while
 * ImprimirGuiasDasDividas prints without opening this window. FLote holds the debts and the
 * outcome of a run; FDividas is only a copy for the grid, which Mostrar must rebuild whenever the
 * debts in FLote change. Both printing routes end in frmlote_Imprimir and differ in the function
 * they give it to fetch the guide numbers.
 */
#include "frmGuiaQuitacaoLote.h"

#include "RecusasLote.h"

#include "AcaoJanela.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "ExecucaoLote.h"
#include "GradeKolt.h"
#include "GuiaQuitacao.h"
#include "GuiaQuitacaoLote.h"
#include "ImagensPadrao.h"
#include "Parametros.h"
#include "cxProgressControl.h"
#include "frmImprimirSemPreview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QList>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace {

const QString frmlote_Titulo = QStringLiteral("Gerar Guia de Quitação em Lote");
const QString frmlote_Atencao = QStringLiteral("Atenção!!!");

// One row of the column table, from which the constructor makes a dataset field.
struct frmlote_Coluna
{
    // Converted with fromLatin1, so it must stay plain ASCII. Mostrar writes the values under
    // these same names, so a name changed here has to change there too.
    const char *Nome;
    QMetaType::Type Tipo;
    // Converted with fromUtf8 because the captions carry accents.
    const char *Rotulo;
    // A column with false is still a dataset field: INSCRICAO isn't shown but the grid groups by
    // it.
    bool Visivel;
};

// The grid's columns, in the order shown.
const frmlote_Coluna frmlote_Colunas[] = {
    {"REF_DIVIDA", QMetaType::Int, "Ref. Dívida", true},
    {"ORIGEM", QMetaType::QString, "Origem", true},
    {"ANO_COBRANCA", QMetaType::QString, "Ano de Cobrança", true},
    {"VALOR", QMetaType::Double, "Valor", true},
    {"NOME", QMetaType::QString, "Nome", true},
    {"TOTAL_ATUALIZADO", QMetaType::Double, "Total Atualizado", true},
    {"DATA_ATUALIZACAO", QMetaType::QDateTime, "Data de Atualização", true},
    {"MULTA", QMetaType::Double, "Multa", true},
    {"JUROS", QMetaType::Double, "Juros", true},
    {"CORRECAO", QMetaType::Double, "Correção", true},
    {"TRIBUTO", QMetaType::QString, "Tributo", true},
    {"ANO_BASE", QMetaType::QString, "Ano Base", true},
    {"LOGRADOURO", QMetaType::QString, "Logradouro", true},
    {"NUMERO", QMetaType::QString, "N°", true},
    {"COMPLEMENTO", QMetaType::QString, "Complemento", true},
    {"CEP", QMetaType::QString, "Cep", true},
    {"INSCRICAO", QMetaType::QString, "Inscrição", false},
    {"GRUPO", QMetaType::Int, "Grupo", false},
};

// The debt-guide layout of LYPDGQDV, the printer chosen without preview,
// then each guide of the list straight to it.
void frmlote_Imprimir(const std::function<QList<int>()> &guiasParaImprimir)
{
    // The default is "0" and toInt also gives 0 for text that isn't a number, so a parameter with
    // no value and an unreadable one both end in the warning below.
    const int layout = ParametroValor(QStringLiteral("LYPDGQDV"), QStringLiteral("KOLT"), QStringLiteral("0")).toInt();
    if (layout == 0) {
        Dialogos().Mensagem(frmlote_Atencao,
                            QStringLiteral("Parâmetro LYPDGQDV sem definição de Layout para guia de quitação.\rPara "
                                           "executar essa opção o Parâmetro LYPDGQDV deverá ter o número do Layout da "
                                           "Guia de Quitação definido."),
                            IDialogos::TIcone::Aviso);
        return;
    }
    // The layout printed is the one that comes back in the choice, not necessarily the one read
    // from the parameter.
    const TRetornoSemPreview escolha = TfrmImprimirSemPreview::ImprimirSemPreview(7, layout, false);
    if (!escolha.Imprime)
        return;
    // Fetched only now, so that backing out of the printer choice costs no reading of guides.
    const QList<int> guias = guiasParaImprimir();
    if (guias.isEmpty()) {
        Dialogos().Mensagem(frmlote_Atencao,
                            QStringLiteral("Não há Guias de Quitação geradas para impressão!\rÉ necessário Gerar Guias "
                                           "de Quitação das Dívidas para executar essa operação!"),
                            IDialogos::TIcone::Aviso);
        return;
    }
    // Guides go out one at a time. If one throws, those before it have already been sent, the rest
    // are skipped and the success message doesn't appear.
    for (int guia : guias)
        ImprimirGuiaQuitaLote(guia, escolha.idLayout, escolha.idImpressora);
    Dialogos().Mensagem(QStringLiteral("Impresso"), QStringLiteral("Impressão Enviada com Sucesso!"),
                        IDialogos::TIcone::Informacao);
}

} // namespace

// The window is declared outside the action so that exec runs after it, free of its error
// handling. If the constructor throws, the pointer stays null and nothing opens. The unique_ptr
// deletes the window on return, even though it also has a Qt parent.
void TfrmGuiaQuitacaoLote::GerarGuias(const QString &filtro, const TValoresSQL &valores, QWidget *pai)
{
    std::unique_ptr<TfrmGuiaQuitacaoLote> janela;
    ExecutarAcao(pai, [&] {
        janela = std::make_unique<TfrmGuiaQuitacaoLote>(filtro, valores, pai);
        janela->Lote().Ler();
        janela->Mostrar();
    });
    if (janela)
        janela->exec();
}

// The order matters: fields are added before CriarDados, and the dataset is complete before the
// grid takes it as model. The debts are not read here; GerarGuias calls Ler and Mostrar
// afterwards.
TfrmGuiaQuitacaoLote::TfrmGuiaQuitacaoLote(const QString &filtro, const TValoresSQL &valores, QWidget *pai)
    : QDialog(pai)
    , FLote(std::make_unique<TGuiaQuitacaoLote>(filtro, valores))
    , FDividas(std::make_unique<TConjuntoDados>(QStringLiteral("cdsDividas")))
{
    setObjectName(QStringLiteral("frmGuiaQuitacaoLote"));
    setWindowTitle(frmlote_Titulo);
    resize(960, 560);

    for (const frmlote_Coluna &coluna : frmlote_Colunas) {
        TCampo campo = NovoCampo(QString::fromLatin1(coluna.Nome), coluna.Tipo, QString::fromUtf8(coluna.Rotulo),
                                 coluna.Visivel);
        // The Double columns are all amounts of money and share this display format.
        if (coluna.Tipo == QMetaType::Double)
            campo.FormatoExibicao = QStringLiteral(",0.00");
        FDividas->AdicionarCampo(campo);
    }
    FDividas->CriarDados();

    grdDividas = new TGradeKolt(this);
    grdDividas->setObjectName(QStringLiteral("grdDividas"));
    grdDividas->setModel(FDividas.get());
    grdDividas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDividas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Groups the rows by inscription, which is also why the column itself is left out of view: the
    // group already stands for it.
    grdDividas->DefinirAgrupamento({{QStringLiteral("INSCRICAO"), false}});

    lblMensagem = new QLabel(this);
    lblMensagem->setVisible(false);
    pbProgresso = new QProgressBar(this);
    pbProgresso->setVisible(false);
    FProgresso = std::make_unique<TcxProgressControl>(pbProgresso);

    btnFiltrar = new QPushButton(QStringLiteral("&Filtrar"), this);
    btnExpandir = new QPushButton(this);
    btnExpandir->setToolTip(QStringLiteral("Expandir"));
    btnRecolher = new QPushButton(this);
    btnRecolher->setToolTip(QStringLiteral("Recolher"));
    btnProcessar = new QPushButton(QStringLiteral("&Processar"), this);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    ImgBotao(btnFiltrar, 25);
    ImgBotao(btnExpandir, 16);
    ImgBotao(btnRecolher, 12);
    ImgBotao(btnProcessar, 38);
    ImgBotao(btnFechar, 24);

    auto *botoes = new QHBoxLayout;
    for (QPushButton *botao : {btnFiltrar, btnExpandir, btnRecolher, btnProcessar})
        botoes->addWidget(botao);
    botoes->addStretch();
    botoes->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grdDividas, 1);
    layout->addWidget(lblMensagem);
    layout->addWidget(pbProgresso);
    layout->addLayout(botoes);

    Construtor.NomeTela = QStringLiteral("frmGuiaQuitacaoLote");
    Construtor.SetExibeLimite(false);
    // The composer's result goes to FiltrarPorCondicao as text, so it is asked for in SQL form and
    // the fields below carry column names rather than captions.
    Construtor.SetMode(TConstrutorDeFiltro::moSQL);
    Construtor.LimpaCampos();
    Construtor.AddCampos(QStringLiteral("ref_divida"), QStringLiteral("Referencial da Dívida"), u'N', 10, 0, QString(), QStringLiteral("ecNormal"));
    Construtor.AddCampos(QStringLiteral("origem"), QStringLiteral("Módulo de Origem"), u'C', 4, 0, QString(), QStringLiteral("ecNormal"));
    Construtor.AddCampos(QStringLiteral("ano_cobranca"), QStringLiteral("Ano de Cobrança"), u'C', 4, 0, QString(), QStringLiteral("ecNormal"));
    // The five amounts differ only in name and caption, so they share one declaration with 15
    // digits and 2 decimals.
    for (const auto &numero : {std::pair{"valor", "Valor"}, std::pair{"total_atualizado", "Total Atualizado"},
                               std::pair{"multa", "Multa"}, std::pair{"juros", "Juros"}, std::pair{"correcao", "Correção"}})
        Construtor.AddCampos(QString::fromLatin1(numero.first), QString::fromUtf8(numero.second), u'N', 15, 2, QString(),
                             QStringLiteral("ecNormal"));
    Construtor.AddCampos(QStringLiteral("inscricao"), QStringLiteral("Inscrição"), u'C', 20, 0, QString(), QStringLiteral("ecNormal"));
    Construtor.AddCampos(QStringLiteral("data_atualizacao"), QStringLiteral("Data de Atualização"), u'D', 10, 0, QString(), QStringLiteral("ecNormal"));
    Construtor.AddCampos(QStringLiteral("tributo"), QStringLiteral("Tributo"), u'C', 35, 0, QString(), QStringLiteral("ecNormal"));
    Construtor.AddCampos(QStringLiteral("nome"), QStringLiteral("Pessoa"), u'C', 100, 0, QString(), QStringLiteral("ecNormal"));
    // Can be used in a condition although the grid has no such column. It takes 4 decimals, so a
    // fraction such as 0.3333 can be typed.
    Construtor.AddCampos(QStringLiteral("fracao_paga"), QStringLiteral("Fração Paga"), u'N', 15, 4, QString(), QStringLiteral("ecNormal"));

    connect(btnFiltrar, &QPushButton::clicked, this, &TfrmGuiaQuitacaoLote::btnFiltrarClick);
    connect(btnExpandir, &QPushButton::clicked, grdDividas, &TGradeKolt::ExpandirTudo);
    connect(btnRecolher, &QPushButton::clicked, grdDividas, &TGradeKolt::RetrairTudo);
    connect(btnProcessar, &QPushButton::clicked, this, &TfrmGuiaQuitacaoLote::btnProcessarClick);
    // Closing this way gives a rejected result, while a finished run ends in accept.
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

// Must be defined where the three types held by unique_ptr are complete; the header only
// forward-declares them.
TfrmGuiaQuitacaoLote::~TfrmGuiaQuitacaoLote() = default;

// Empties the grid's dataset and copies the debts in again, one Adicionar and Gravar pair for
// each. Values go one way only, from FLote to FDividas, so a change made in the dataset would be
// lost at the next call.
void TfrmGuiaQuitacaoLote::Mostrar()
{
    FDividas->Esvaziar();
    for (const TDividaGuiaLote &divida : FLote->Dividas()) {
        FDividas->Adicionar();
        FDividas->DefinirValor(QStringLiteral("REF_DIVIDA"), divida.RefDivida);
        FDividas->DefinirValor(QStringLiteral("ORIGEM"), divida.Origem);
        FDividas->DefinirValor(QStringLiteral("ANO_COBRANCA"), divida.AnoCobranca);
        FDividas->DefinirValor(QStringLiteral("VALOR"), divida.Valor);
        FDividas->DefinirValor(QStringLiteral("NOME"), divida.Nome);
        FDividas->DefinirValor(QStringLiteral("TOTAL_ATUALIZADO"), divida.TotalAtualizado);
        FDividas->DefinirValor(QStringLiteral("DATA_ATUALIZACAO"), divida.DataAtualizacao);
        FDividas->DefinirValor(QStringLiteral("MULTA"), divida.Multa);
        FDividas->DefinirValor(QStringLiteral("JUROS"), divida.Juros);
        FDividas->DefinirValor(QStringLiteral("CORRECAO"), divida.Correcao);
        FDividas->DefinirValor(QStringLiteral("TRIBUTO"), divida.Tributo);
        FDividas->DefinirValor(QStringLiteral("ANO_BASE"), divida.AnoBase);
        FDividas->DefinirValor(QStringLiteral("LOGRADOURO"), divida.Logradouro);
        FDividas->DefinirValor(QStringLiteral("NUMERO"), divida.Numero);
        FDividas->DefinirValor(QStringLiteral("COMPLEMENTO"), divida.Complemento);
        FDividas->DefinirValor(QStringLiteral("CEP"), divida.Cep);
        FDividas->DefinirValor(QStringLiteral("INSCRICAO"), divida.Inscricao);
        FDividas->DefinirValor(QStringLiteral("GRUPO"), divida.Grupo);
        FDividas->Gravar();
    }
    // Filling leaves the last row current, so the grid is taken back to the top. Groups are then
    // opened, including those the user had collapsed before the refill.
    FDividas->Primeiro();
    grdDividas->ExpandirTudo();
}

void TfrmGuiaQuitacaoLote::btnFiltrarClick()
{
    ExecutarAcao(this, [&] {
        // When the composer is dismissed, the debts and the grid stay as they were.
        if (!Construtor.Executar())
            return;
        FLote->FiltrarPorCondicao(Construtor.Resultado);
        Mostrar();
    });
    // Icon 26 stands for a condition in force and 25 for none; it is refreshed whether or not the
    // filter was applied.
    ImgBotao(btnFiltrar, Construtor.Resultado.trimmed().isEmpty() ? 25 : 26);
}

void TfrmGuiaQuitacaoLote::btnProcessarClick()
{
    // Tested before anything is disabled, so this return leaves the window open and usable, for
    // instance to change the filter.
    if (FLote->Dividas().isEmpty()) {
        Dialogos().Mensagem(frmlote_Titulo, QStringLiteral("Não há dívidas para a geração de guia de quitação!"),
                            IDialogos::TIcone::Aviso);
        return;
    }
    grdDividas->setEnabled(false);
    lblMensagem->setVisible(true);
    lblMensagem->setText(QStringLiteral("Gerando Guias de Quitação - Total de Dívidas: %1").arg(FLote->Dividas().size()));
    // Becomes true only if Gerar returns normally. After an exception it stays false, and both the
    // result messages and the offer to print are skipped.
    bool gerado = false;
    ExecutarAcao(this, [&] {
        FLote->Gerar(FProgresso.get());
        gerado = true;
    });
    FProgresso->EndProgress();
    lblMensagem->setVisible(false);
    // Done after a failed run as well, so the grid shows whatever the debts in FLote are by then.
    Mostrar();
    if (gerado) {
        // Three separate outcomes are reported in turn: debts whose update was refused, debts
        // whose guide failed, and debts stopped by a seizure. The last two lists hold occurrences,
        // which RecusasDasOcorrencias turns into the form the refusal window takes.
        Dialogos().MostrarRecusas(FLote->RecusasAtualizacao(), QStringLiteral("Falha na Atualização de Dívidas"));
        if (!FLote->Erros().isEmpty())
            MostrarRecusasComAviso(RecusasDasOcorrencias(FLote->Erros()), QStringLiteral("Falha na Geração de Guia"),
                                      QStringLiteral("Não foi gerada guia para as seguintes dívidas"));
        if (FLote->Bloqueios().isEmpty())
            Dialogos().Mensagem(QStringLiteral("Guias de Quitação em Lote"), QStringLiteral("Guias geradas com sucesso."),
                                IDialogos::TIcone::Informacao);
        else
            MostrarRecusasComAviso(RecusasDasOcorrencias(FLote->Bloqueios()), QStringLiteral("Validação de Penhora"),
                                      QStringLiteral("Não foi gerada guia para as seguintes dívidas"));
        // Printing is an action of its own, apart from the generation, so an error there is
        // reported on its own and the window still closes below.
        if (Dialogos().Pergunta(QStringLiteral("Imprimir Guias de Quitação"),
                                QStringLiteral("Deseja imprimir as Guias de Quitação geradas?\rA Impressão será "
                                               "enviada diretamente para a impressora!")))
            ExecutarAcao(this, [&] { Imprimir(); });
    }
    grdDividas->setEnabled(true);
    // The window closes after a run whatever its result, so a new batch starts from a new window
    // and a new reading.
    accept();
}

// Hands over a function instead of a list, because the guides are to be asked for after the
// printer has been chosen.
void TfrmGuiaQuitacaoLote::Imprimir()
{
    frmlote_Imprimir([this] { return FLote->GuiasParaImpressao(); });
}

// Static, so it needs no window or batch object. The lambda holds filtro and valores by reference,
// which is enough because frmlote_Imprimir calls it before returning and keeps no copy.
void TfrmGuiaQuitacaoLote::ImprimirGuiasDasDividas(const QString &filtro, const TValoresSQL &valores)
{
    frmlote_Imprimir([&] { return TGuiaQuitacaoLote::GuiasMaisRecentesDasDividas(filtro, valores); });
}
