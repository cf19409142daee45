/*
 * Lets the clerk search streets, look at the sections of the current one and hand back the address
 * of one section. The inherited list shows the streets, and FSecoes is refilled from its current
 * row by FiltrarSecoes when the sections tab opens or "&Selecionar" is pressed. Each search goes
 * through the "pesquisa" macro of the list's SQL. Encerrar stores the section's REFERENCIAL and
 * closes the window, which is hidden, so PesqEndLogra can still ask it for Resultado.
 */
#include "frmLogradourosPesquisa.h"

#include "AcaoJanela.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "FuncoesControles.h"
#include "GradeKolt.h"
#include "Info.h"
#include "Parametros.h"
#include "PesquisaLogradouros.h"

#include <QEventLoop>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TfrmLogradourosPesquisa::TfrmLogradourosPesquisa(QWidget *pai)
    : TfrmPadraoCadastro(QStringLiteral("Pesquisa de Logradouros"), pai)
{
    // The code column depends on the database, so it is found once and then used for the list's
    // SQL, the type of the CODIGO field and the search condition; the three must agree.
    FCampoCodigo = CampoCodigoLogradouro(AliasPadrao);
    NomeTabela = QStringLiteral("DRYX_LOGRADOURO");
    NomeGeradorID = QStringLiteral("DRYX_LOGRADOURO_GN01");
    NomeCampoID = QStringLiteral("ID_LOGRADOURO");
    NomeCampoPesquisa = QStringLiteral("DS_LOGRADOURO");
    ChaveAcesso = Info.Modulo + QStringLiteral("_GERE_LOGRA");
    TabelaMemoria = QStringLiteral("DRYX_LOGRADOURO_M");

    quPadrao->DefinirSQL(SQLListaLogradouros(FCampoCodigo));
    quPadrao->AdicionarCampo(NovoCampo(QStringLiteral("ID_LOGRADOURO"), QMetaType::Int, QStringLiteral("Referencial")));
    // CODIGO holds text when the column is CD_LOGRADOURO and a number otherwise.
    quPadrao->AdicionarCampo(NovoCampo(QStringLiteral("CODIGO"), FCampoCodigo == QStringLiteral("CD_LOGRADOURO")
                                                                     ? QMetaType::QString
                                                                     : QMetaType::Int,
                                       QStringLiteral("Código")));
    quPadrao->AdicionarCampo(
        NovoCampo(QStringLiteral("ID_TP_LOGRADOURO"), QMetaType::Int, QStringLiteral("Ref. Tipo Logradouro")));
    quPadrao->AdicionarCampo(NovoCampo(QStringLiteral("DS_TP_LOGRADOURO"), QMetaType::QString, QStringLiteral("Prefixo")));
    quPadrao->AdicionarCampo(NovoCampo(QStringLiteral("DS_LOGRADOURO"), QMetaType::QString, QStringLiteral("Logradouro")));
    quPadrao->AdicionarCampo(NovoCampo(QStringLiteral("EXTENSAO"), QMetaType::Double, QStringLiteral("Extensão")));
    TCampo oficial = NovoCampo(QStringLiteral("TP_OFICIAL"), QMetaType::Int, QStringLiteral("Oficial"));
    // A null stays blank in the grid, 1 reads "Sim" and other numbers, 0 among them, read "Não".
    oficial.TextoExibicao = [](const QVariant &valor) {
        return valor.isNull() ? QString() : (valor.toInt() == 1 ? QStringLiteral("Sim") : QStringLiteral("Não"));
    };
    quPadrao->AdicionarCampo(oficial);
    quPadraoEdicao->DefinirSQL(QStringLiteral("select * from DRYX_LOGRADOURO where ID_LOGRADOURO = :id"));

    // The sections get their fields here but no SQL; DefinirSecoesLogradouro supplies that for one
    // street each time FiltrarSecoes runs.
    FSecoes = new TConjuntoDados(QStringLiteral("quSecoes"), this);
    FSecoes->DefinirConexao(AliasPadrao);
    FSecoes->AdicionarCampo(NovoCampo(QStringLiteral("REFERENCIAL"), QMetaType::Int, QStringLiteral("Referencial")));
    FSecoes->AdicionarCampo(NovoCampo(QStringLiteral("L000"), QMetaType::Int, QStringLiteral("Código")));
    FSecoes->AdicionarCampo(NovoCampo(QStringLiteral("L001"), QMetaType::Int, QStringLiteral("Seção")));
    FSecoes->AdicionarCampo(NovoCampo(QStringLiteral("L004"), QMetaType::QString, QStringLiteral("Nome")));
    FSecoes->AdicionarCampo(NovoCampo(QStringLiteral("B001"), QMetaType::QString, QStringLiteral("Bairro")));
    FSecoes->AdicionarCampo(NovoCampo(QStringLiteral("L007"), QMetaType::QString, QStringLiteral("CEP")));
    FSecoes->AdicionarCampo(NovoCampo(QStringLiteral("L005"), QMetaType::Int, QString(), false));
    tsSecoes = new QWidget(PageControl1);
    grdSecoes = new TGradeKolt(tsSecoes);
    grdSecoes->setModel(FSecoes);
    auto *layout = new QVBoxLayout(tsSecoes);
    layout->addWidget(grdSecoes);
    PageControl1->addTab(tsSecoes, QStringLiteral("Seções"));

    btSelecionar = new QPushButton(QStringLiteral("&Selecionar"), Panel2);
    btCancelarSelecao = new QPushButton(QStringLiteral("&Cancelar"), Panel2);
    Panel2->layout()->addWidget(btSelecionar);
    Panel2->layout()->addWidget(btCancelarSelecao);

    // Drops the click connections the base window made to this object. It must come before the
    // connect below: left in place they would run the base search as well, and placed after it
    // this call would remove the new one too.
    disconnect(btPesquisar, &QPushButton::clicked, this, nullptr);
    connect(btPesquisar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Pesquisar(); }); });
    // Enter in the search box runs this window's search (it searches three
    // columns, where the base window searches one).
    AoTeclarEnter(edPesquisa, [this] { ExecutarAcao(this, [this] { Pesquisar(); }); });
    connect(btSelecionar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btSelecionarClick(); }); });
    connect(btCancelarSelecao, &QPushButton::clicked, this, [this] { btCancelarSelecaoClick(); });
    // Opening the tab reloads the sections, as the current street may have changed since the last
    // time.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (PageControl1->currentWidget() == tsSecoes)
            ExecutarAcao(this, [this] { FiltrarSecoes(); });
    });

    FormCreate();
    AuditoriaCriar = QStringLiteral("o novo Logradouro");
    AuditoriaEditar = QStringLiteral("o Logradouro");
    AuditoriaImprimir = QStringLiteral("os Logradouros");
    AuditoriaCampo = QStringLiteral("Nome");
}

// Shows the window and blocks the caller until it is done, then reads the result while the object
// is still on this stack.
TEndLogra TfrmLogradourosPesquisa::PesqEndLogra()
{
    TfrmLogradourosPesquisa janela;
    janela.setWindowModality(Qt::ApplicationModal);
    janela.show();
    QEventLoop espera;
    // Sleeps between events instead of spinning. Encerrar and FormClose both set the flag behind
    // Concluida(); the visibility test also ends the loop if the window was hidden in some other
    // way.
    while (!janela.Concluida() && janela.isVisible())
        espera.processEvents(QEventLoop::WaitForMoreEvents);
    return janela.Resultado();
}

void TfrmLogradourosPesquisa::EntradaForm()
{
    // Empty until the clerk searches, unless the module lists every street.
    const bool todos =
        ParametroValor(QStringLiteral("PESQTDLO"), Info.Modulo, QStringLiteral("N")).toString().trimmed()
        == QStringLiteral("S");
    // The condition 0=0 holds for each row, while a street without an id does not occur in a keyed
    // table, so that list opens empty. The macro is defined before FiltraStatus here and in
    // Pesquisar.
    Macros.Definir(QStringLiteral("pesquisa"), todos ? QStringLiteral("0=0") : QStringLiteral("a.ID_LOGRADOURO is null"));
    FiltraStatus(QString());
    MudarPagina(0);
    BotoesPesquisa();
    // Reads the section that FormClose writes; both take its name from SecaoLayoutSecoes.
    grdSecoes->CarregarLayout(ArquivoLayout(), SecaoLayoutSecoes());
    dxDBGrid1->setFocus();
}

QString TfrmLogradourosPesquisa::SecaoLayoutSecoes() const
{
    // The suffix keeps this grid's layout apart from the street list's in the same file: the title
    // "Pesquisa de Logradouros" gives "Pesquisa de Logradouros - Seções".
    return windowTitle() + QStringLiteral(" - Seções");
}

void TfrmLogradourosPesquisa::BotoesPesquisa()
{
    TfrmPadraoCadastro::BotoesPesquisa();
    // Hidden after the base method has run, so that nothing it shows stays visible. EntradaForm
    // and Pesquisar call this again each time they refresh the list.
    for (QWidget *controle : std::initializer_list<QWidget *>{btNovo, btEditar, btImprimir, btSalvar, btCancelar,
                                                              btVisualizar, btMemoria, btFiltrar})
        controle->setVisible(false);
}

void TfrmLogradourosPesquisa::Pesquisar()
{
    const TCondicaoSQL condicao = CondicaoPesquisaLogradouro(AliasPadrao, FCampoCodigo, edPesquisa->text());
    // Text and values go in together, since the values belong to the placeholders of that very
    // condition.
    Macros.Definir(QStringLiteral("pesquisa"), condicao.Texto, condicao.Valores);
    FiltraStatus(QString());
    MudarPagina(0);
    BotoesPesquisa();
    dxDBGrid1->setFocus();
}

void TfrmLogradourosPesquisa::FiltrarSecoes()
{
    // Closed before the test for a current street: with none, the sections stay closed instead of
    // showing those of the street before.
    FSecoes->Fechar();
    if (!quPadrao->Ativo() || quPadrao->Linha() < 0)
        return;
    DefinirSecoesLogradouro(*FSecoes, quPadrao->Valor(QStringLiteral("ID_LOGRADOURO")).toInt());
    FSecoes->Abrir();
    // Puts the cursor on the first section, because Encerrar reads the current row. A street with
    // one section thus needs no click in the tab.
    FSecoes->Primeiro();
}

void TfrmLogradourosPesquisa::btSelecionarClick()
{
    // On the sections tab the current row is already the clerk's choice, so the check on the
    // number of sections is passed over.
    if (PageControl1->currentWidget() == tsSecoes && FSecoes->Ativo() && FSecoes->Linha() >= 0) {
        Encerrar(true);
        return;
    }
    if (!quPadrao->Ativo() || quPadrao->Quantidade() == 0 || quPadrao->Linha() < 0) {
        Dialogos().Mensagem(QStringLiteral("Atenção!"), QStringLiteral("Selecione um logradouro!"),
                            IDialogos::TIcone::Aviso);
        return;
    }
    // From the street list the sections may still be those of another street, so they are loaded
    // anew before being counted.
    FiltrarSecoes();
    // An empty text means the street can be taken as it is. If a street with 3 sections brings a
    // warning, the clerk is sent to the sections tab, whose change event reloads them, and the
    // next "&Selecionar" goes through the first branch above.
    const QString aviso = ConferirSecoesLogradouro(FSecoes->Quantidade(), Info.Modulo);
    if (!aviso.isEmpty()) {
        Dialogos().Mensagem(QStringLiteral("Atenção!"), aviso, IDialogos::TIcone::Aviso);
        if (FSecoes->Quantidade() > 1)
            PageControl1->setCurrentWidget(tsSecoes);
        return;
    }
    Encerrar(true);
}

void TfrmLogradourosPesquisa::btCancelarSelecaoClick()
{
    Encerrar(false);
}

void TfrmLogradourosPesquisa::Encerrar(bool selecionado)
{
    // The section is read now: closing the window closes its lists.
    if (FSecoes->Ativo() && FSecoes->Linha() >= 0)
        FReferencial = FSecoes->Valor(QStringLiteral("REFERENCIAL")).toInt();
    // Both flags are set before close(). A window closed by its title bar skips this method, so
    // FSelecionado stays false and the result counts as cancelled.
    FSelecionado = selecionado;
    FConcluida = true;
    close();
}

void TfrmLogradourosPesquisa::FormClose(TCloseAction &acao)
{
    TfrmPadraoCadastro::FormClose(acao);
    // The sections grid is kept beside the list's own layout; when the file
    // cannot be written the clerk was just told so for the list.
    try {
        grdSecoes->SalvarLayout(ArquivoLayout(), SecaoLayoutSecoes());
    } catch (const EKoltErro &) {
    }
    // Set after the base method so that its own choice does not prevail. FConcluida is set here as
    // well, for a close that did not come through Encerrar.
    acao = caHide;
    FConcluida = true;
}

TEndLogra TfrmLogradourosPesquisa::Resultado() const
{
    TEndLogra endereco;
    if (FReferencial > 0)
        endereco = EnderecoDaSecao(AliasPadrao, FReferencial);
    // Written after the address, because the assignment above replaces the whole structure. A
    // cancelled window may still carry the address of the section that was current, so callers
    // must test Cancelado first.
    endereco.Cancelado = !FSelecionado;
    return endereco;
}
