/*
 * Shows a list of last logins in a grid, lets the user narrow it and prints it. Visualizar()
 * creates the window, blocks in a local event loop until it closes and then frees it. Each read
 * goes through Filtro(), which combines the inactive-users box with the condition held by
 * ConstrutorDeFiltro1. The window's own events call it by way of FiltrarComAviso(), so a failed
 * read is reported without closing the window.
 */
#include "frmVisualizarAcessos.h"

#include "AcaoJanela.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "UltimosAcessos.h"

#include "Dialogos.h"
#include "Excecoes.h"

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString visac_Titulo = QStringLiteral("Visualizar os Últimos Acessos");
// Top margin of the printout, in thousandths of a millimetre.
constexpr int visac_MargemSuperior = 30000;

} // namespace

TfrmVisualizarAcessos::TfrmVisualizarAcessos(bool porModulo, QWidget *pai)
    : TF_Padrao(visac_Titulo, pai)
    , modulo(porModulo)
{
    setObjectName(QStringLiteral("frmVisualizarAcessos"));
    AutoSaveGridSettings = false;
    resize(760, 460);

    qryUsuarios = new TUltimosAcessos(porModulo, this);
    grdUsuarios = new TGradeKolt(this);
    grdUsuarios->setObjectName(QStringLiteral("grdUsuarios"));
    grdUsuarios->setModel(qryUsuarios);
    grdUsuarios->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdUsuarios->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdUsuarios->horizontalHeader()->setStretchLastSection(true);
    // Widths are set after setModel() because the columns come from the model. A field the model
    // does not have gives a negative index and is skipped, so one list of widths serves both the
    // user and the module view.
    const auto largura = [&](const QString &campo, int pixels) {
        const int coluna = grdUsuarios->IndiceColuna(campo);
        if (coluna >= 0)
            grdUsuarios->setColumnWidth(coluna, pixels);
    };
    largura(QStringLiteral("ID_USUARIO"), 300);
    largura(QStringLiteral("INTRUSO"), 60);
    largura(QStringLiteral("DT_LOGIN"), 140);
    largura(QStringLiteral("MODULO"), 200);

    pnlBotoes = new QFrame(this);
    btnFiltrar = new QPushButton(QStringLiteral("&Filtrar"), pnlBotoes);
    btnImprimir = new QPushButton(QStringLiteral("Im&primir"), pnlBotoes);
    btnFechar = new QPushButton(QStringLiteral("Fe&char"), pnlBotoes);
    ImgBotao(btnFiltrar, 25);
    ImgBotao(btnImprimir, 32);
    ImgBotao(btnFechar, 24);
    chkInativos = new QCheckBox(QStringLiteral("Exibir Inativos"), pnlBotoes);
    auto *botoes = new QHBoxLayout(pnlBotoes);
    botoes->setContentsMargins(0, 0, 0, 0);
    botoes->addWidget(btnFiltrar);
    botoes->addWidget(btnImprimir);
    botoes->addWidget(chkInativos);
    botoes->addStretch();
    botoes->addWidget(btnFechar);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grdUsuarios);
    layout->addWidget(pnlBotoes);

    ConstrutorDeFiltro1.SetMode(TConstrutorDeFiltro::moSQL);
    ConstrutorDeFiltro1.SetExibeLimite(false);
    ConstrutorDeFiltro1.NomeTela = TConstrutorDeFiltro::NomeTelaDaClasse(metaObject()->className());
    const QString semTabela = QStringLiteral("nil");
    const QString normal = QStringLiteral("ecNormal");
    // The field names carry the prefixes u. and s. because the composed condition is handed as
    // text to qryUsuarios in Filtro(). A changed alias in that query has to be changed here as
    // well.
    ConstrutorDeFiltro1.AddCampos(QStringLiteral("u.CODIGO_USUARIO"), QStringLiteral("Código do Usuário"), u'N', 0, 0,
                                  semTabela, normal);
    ConstrutorDeFiltro1.AddCampos(QStringLiteral("u.NOME"), QStringLiteral("Usuário"), u'C', 15, 0, semTabela,
                                  normal);
    ConstrutorDeFiltro1.AddCampos(QStringLiteral("u.NOME_COMPLETO"), QStringLiteral("Nome do Usuário"), u'C', 15, 0,
                                  semTabela, normal);
    ConstrutorDeFiltro1.AddCampos(QStringLiteral("s.DT_LOGIN"), QStringLiteral("Data de Acesso"), u'D', 8, 0,
                                  semTabela, normal);
    ConstrutorDeFiltro1.AddCampos(QStringLiteral("s.MODULO"), QStringLiteral("Módulo"), u'C', 4, 0, semTabela,
                                  normal);

    connect(btnFiltrar, &QPushButton::clicked, this, &TfrmVisualizarAcessos::btnFiltrarClick);
    connect(btnImprimir, &QPushButton::clicked, this, &TfrmVisualizarAcessos::btnImprimirClick);
    connect(btnFechar, &QPushButton::clicked, this, &TF_Padrao::FecharJanela);
    // The clicked signal answers the user, not setChecked(). Visualizar() can therefore preset the
    // box before the window is shown without starting a read; the first one is left to FormShow().
    connect(chkInativos, &QCheckBox::clicked, this, &TfrmVisualizarAcessos::FiltrarComAviso);
}

void TfrmVisualizarAcessos::Visualizar(bool porModulo, bool exibirInativos)
{
    // The guarded pointer turns null if the window is destroyed while the loop runs, which makes
    // the delete at the end harmless in that case.
    QPointer<TfrmVisualizarAcessos> janela = new TfrmVisualizarAcessos(porModulo, QApplication::activeWindow());
    // Flags and modality are set before show(): changing the flags of a visible widget hides it,
    // and a new modality takes effect when the window is next shown.
    janela->setWindowFlags(Qt::Dialog);
    janela->setWindowModality(Qt::ApplicationModal);
    janela->chkInativos->setChecked(exibirInativos);

    QEventLoop espera;
    connect(janela, &TF_Padrao::JanelaFechada, &espera, &QEventLoop::quit);
    // Second way out of the loop: if the window is destroyed without announcing that it closed,
    // exec() would otherwise keep waiting.
    connect(janela, &QObject::destroyed, &espera, &QEventLoop::quit);
    janela->show();
    espera.exec();
    delete janela.data();
}

void TfrmVisualizarAcessos::Filtro()
{
    qryUsuarios->Filtrar(chkInativos->isChecked(), ConstrutorDeFiltro1.Resultado);
}

// A failure to read the list is shown; the window stays.
void TfrmVisualizarAcessos::FiltrarComAviso()
{
    ExecutarAcao(this, [&] {
        Filtro();
    });
}

void TfrmVisualizarAcessos::FormShow()
{
    TF_Padrao::FormShow();
    // A list that is already open is left alone, so showing the window again does not repeat the
    // query.
    if (!qryUsuarios->Ativo())
        FiltrarComAviso();
}

void TfrmVisualizarAcessos::btnFiltrarClick()
{
    // Cancelling the composer skips the read, but the picture below is refreshed either way from
    // the condition currently held.
    if (ConstrutorDeFiltro1.Executar())
        FiltrarComAviso();
    // The button's picture tells whether a condition is set.
    ImgBotao(btnFiltrar, ConstrutorDeFiltro1.Resultado.trimmed().isEmpty() ? 25 : 26);
}

void TfrmVisualizarAcessos::btnImprimirClick()
{
    const QString titulo =
        QStringLiteral("Últimos Acessos por ") + (modulo ? QStringLiteral("Módulo") : QStringLiteral("Usuário"));
    // The footer text is empty, so the printout does not state the condition the list was filtered
    // by.
    PrintGrid(*grdUsuarios, titulo, QString(), true, visac_MargemSuperior);
}

#include "moc_frmVisualizarAcessos.cpp"
