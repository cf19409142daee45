/*
 * Lists the details of one debt and lets the user add, correct, deactivate, discount, amend, print
 * or return them to their origin. MostrarDivida loads the parameters and the debt, then Recarregar
 * fills FDetalhes and the grid's FLista row by row in the same order, so a grid source row is also
 * an index into FDetalhes. Entry runs on FCiclo, whose steps fill the fields, save and reload,
 * while DesenharEdicao swaps the list page for the entry page. Operations that change the debt
 * emit DividaAlterada. The last three methods work from their arguments alone, without the listed
 * debt.
 */
#include "FrameDetalhesDivida.h"

#include "AcaoJanela.h"
#include "Acessos.h"
#include "AtualizadorDivida.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CampoData.h"
#include "ConjuntoDados.h"
#include "Constantes.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "F_Padrao.h"
#include "F_PegarParcelas.h"
#include "FuncoesTexto.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "ItensGrade.h"
#include "frmAditamentos.h"
#include "frmDeducao.h"
#include "frmDeducaoDivida.h"
#include "frmDescontos.h"
#include "frmDetalheAditamento.h"
#include "frmRetornaParcelaOrigem.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace framedetalhes {

// These indexes must match the order in which the constructor adds the pages to the stack: the
// grid first, the entry form second.
constexpr int PaginaLista = 0;
constexpr int PaginaEntrada = 1;
const QString Protesto = QStringLiteral("Dívida aguardando protesto, não pode ser modificada.");

// A status outside the table is shown as its number instead of reading past the end: with a table
// of three texts, 2 gives the third text, while 5 gives "5" and -1 gives "-1".
QString StatusDetalhe(int status)
{
    return status >= 0 && status < vt_Status_DetalhesDivida.Count() ? vt_Status_DetalhesDivida.Texto(status)
                                                                     : QString::number(status);
}

} // namespace framedetalhes

TFrameDetalhesDivida::TFrameDetalhesDivida(QWidget *pai)
    : QWidget(pai)
    , FLista(std::make_unique<TConjuntoDados>(QStringLiteral("qryDetalhes")))
{
    setObjectName(QStringLiteral("FrameDetalhesDivida"));
    lbBanda = new QLabel(this);
    lbBanda->setAlignment(Qt::AlignCenter);
    paginas = new QStackedWidget(this);

    auto *lista = new QWidget;
    grdDetalhes = new TGradeKolt(lista);
    grdDetalhes->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdDetalhes->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto *lLista = new QVBoxLayout(lista);
    lLista->setContentsMargins(0, 0, 0, 0);
    lLista->addWidget(grdDetalhes);
    paginas->addWidget(lista);

    auto *entrada = new QWidget;
    edRefParcela = new QLineEdit(entrada);
    edRefParcela->setReadOnly(true);
    btnPegarParcela = new QToolButton(entrada);
    btnPegarParcela->setText(QStringLiteral("..."));
    edParcela = new QSpinBox(entrada);
    // Qt clamps what setValue receives to this range, so the field can hold nothing below 0 or
    // above 9999, whether typed or loaded from a detail.
    edParcela->setRange(0, 9999);
    edVencimento = new QDateTimeEdit(entrada);
    edVencimento->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    PrepararCampoDataVazia(edVencimento);
    edImposto = CampoDinheiro(entrada);
    edTaxa = CampoDinheiro(entrada);
    edMulta = CampoDinheiro(entrada);
    edJuros = CampoDinheiro(entrada);
    edCorrecao = CampoDinheiro(entrada);
    edDesconto = CampoDinheiro(entrada);
    auto *lRef = new QHBoxLayout;
    lRef->addWidget(edRefParcela);
    lRef->addWidget(btnPegarParcela);
    auto *campos = new QFormLayout(entrada);
    campos->addRow(QStringLiteral("Ref. Parcela:"), lRef);
    campos->addRow(QStringLiteral("Parcela:"), edParcela);
    campos->addRow(QStringLiteral("Vencimento:"), edVencimento);
    campos->addRow(QStringLiteral("Imposto:"), edImposto);
    campos->addRow(QStringLiteral("Taxas:"), edTaxa);
    campos->addRow(QStringLiteral("Multa:"), edMulta);
    campos->addRow(QStringLiteral("Juros:"), edJuros);
    campos->addRow(QStringLiteral("Correção:"), edCorrecao);
    campos->addRow(QStringLiteral("Desconto:"), edDesconto);
    paginas->addWidget(entrada);

    chkInativos = new QCheckBox(QStringLiteral("Exibir Inativos"), this);
    btnNovo = new QPushButton(QStringLiteral("&Novo"), this);
    btnEditar = new QPushButton(QStringLiteral("&Editar"), this);
    btnDesativar = new QPushButton(QStringLiteral("Desativar"), this);
    btnDescontos = new QPushButton(QStringLiteral("Descontos"), this);
    btnAditamentos = new QPushButton(QStringLiteral("Aditamentos"), this);
    btnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    btnSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnAcoes = new QToolButton(this);
    btnAcoes->setText(QStringLiteral("Ações"));
    btnAcoes->setPopupMode(QToolButton::InstantPopup);
    btnAcoes->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto *menu = new QMenu(btnAcoes);
    QAction *retornar = menu->addAction(QStringLiteral("Voltar detalhes ao módulo Origem"));
    btnAcoes->setMenu(menu);
    ImgBotao(btnNovo, 1);
    ImgBotao(btnEditar, 20);
    ImgBotao(btnDesativar, 41);
    ImgBotao(btnDescontos, 40);
    ImgBotao(btnAditamentos, 34);
    ImgBotao(btnImprimir, 32);
    ImgBotao(btnSalvar, 42);
    ImgBotao(btnCancelar, 10);
    ImgBotao(btnAcoes, 38);
    auto *botoes = new QVBoxLayout;
    for (QWidget *b : std::initializer_list<QWidget *>{btnNovo, btnEditar, btnDesativar, btnDescontos, btnAditamentos,
                                                       btnImprimir, btnSalvar, btnCancelar, btnAcoes})
        botoes->addWidget(b);
    botoes->addWidget(chkInativos);
    botoes->addStretch();
    auto *centro = new QVBoxLayout;
    centro->addWidget(lbBanda);
    centro->addWidget(paginas);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(centro, 1);
    layout->addLayout(botoes);

    // The fields are declared in the order in which Recarregar passes its values to
    // AdicionarLinha. A column added, removed or moved here needs the same change there, or the
    // values land under the wrong titles.
    TConjuntoDados &l = *FLista;
    CampoLista(l, QStringLiteral("REF_PARCELA"), QMetaType::Int, QStringLiteral("Ref. Parcela"));
    CampoLista(l, QStringLiteral("PARCELA"), QMetaType::Int, QStringLiteral("Parcela"));
    CampoLista(l, QStringLiteral("VENCIMENTO"), QMetaType::QDate, QStringLiteral("Vencimento"));
    CampoDinheiroLista(l, QStringLiteral("VALOR_IMPOSTO"), QStringLiteral("Imposto"));
    CampoDinheiroLista(l, QStringLiteral("VALOR_TAXA"), QStringLiteral("Taxas"));
    CampoDinheiroLista(l, QStringLiteral("VT_VLR_PRINCIPAL"), QStringLiteral("Principal"));
    CampoDinheiroLista(l, QStringLiteral("MULTA"), QStringLiteral("Multa"));
    CampoDinheiroLista(l, QStringLiteral("JUROS"), QStringLiteral("Juros"));
    CampoDinheiroLista(l, QStringLiteral("CORRECAO"), QStringLiteral("Correção"));
    CampoDinheiroLista(l, QStringLiteral("VT_DESCONTO"), QStringLiteral("Desconto"));
    CampoDinheiroLista(l, QStringLiteral("VT_PAGO"), QStringLiteral("Pago"));
    CampoDinheiroLista(l, QStringLiteral("VT_TOTAL"), QStringLiteral("Total"));
    CampoLista(l, QStringLiteral("VT_STATUSORIGEM"), QMetaType::QString, QStringLiteral("Status Origem"));
    CampoLista(l, QStringLiteral("VT_DESCSTATUS"), QMetaType::QString, QStringLiteral("Status do Detalhe"));
    CampoLista(l, QStringLiteral("INDICE"), QMetaType::Int, QStringLiteral("Índice"), false);
    l.CriarDados();
    grdDetalhes->setModel(&l);
    QList<TResumoGrade> resumos{{QStringLiteral("PARCELA"), TTipoResumo::Contagem, QStringLiteral("Registros: 0")}};
    for (const char *campo : {"VALOR_IMPOSTO", "VALOR_TAXA", "VT_VLR_PRINCIPAL", "MULTA", "JUROS", "CORRECAO",
                              "VT_DESCONTO", "VT_PAGO", "VT_TOTAL"})
        resumos.append({QString::fromLatin1(campo), TTipoResumo::Soma, QStringLiteral(",0.00")});
    grdDetalhes->DefinirResumos(resumos);
    // The row number indexes FDetalhes directly. The bounds test covers a repaint that happens
    // while the list and FDetalhes differ in length, as in MostrarDivida, which clears FDetalhes
    // before it empties FLista. A status other than 0 paints the row grey.
    grdDetalhes->DefinirCorLinha([this](int linha) {
        return linha >= 0 && linha < FDetalhes.size() && FDetalhes[linha].Status != 0 ? QColor(0xC0, 0xC0, 0xC0) : QColor();
    });
    // Discount and paid amounts are red on details of status 0 only; on the grey rows the style is
    // returned untouched.
    for (const char *campo : {"VT_DESCONTO", "VT_PAGO"})
        grdDetalhes->DefinirRegraCelula(QString::fromLatin1(campo), [this](int linha) {
            TEstiloCelula estilo;
            if (linha >= 0 && linha < FDetalhes.size() && FDetalhes[linha].Status == 0)
                estilo.Texto = QColor(Qt::red);
            return estilo;
        });

    connect(btnNovo, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { btnNovoClick(); }); });
    connect(btnEditar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnEditarClick(); }, QStringLiteral("Editar Dívida")); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(btnDesativar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { btnDesativarClick(); }); });
    connect(btnDescontos, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnDescontosClick(); }, QStringLiteral("Descontos")); });
    connect(btnAditamentos, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnAditamentosClick(); }, QStringLiteral("Aditamento")); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { btnImprimirClick(); }); });
    connect(retornar, &QAction::triggered, this, [this] { ExecutarAcao(this, [this] { RetornarOrigem(); }); });
    connect(btnPegarParcela, &QToolButton::clicked, this, [this] { ExecutarAcao(this, [this] { PegarParcela(); }); });
    connect(chkInativos, &QCheckBox::toggled, this, [this] { ExecutarAcao(this, [this] { Recarregar(); }); });
    // The discount is checked against tax and fees as soon as the field is left, before any save.
    // Focus goes back to the field first, and the refusal is thrown again so that ExecutarAcao
    // still receives it; swallowing it here would leave the user without a reason.
    connect(edDesconto, &QDoubleSpinBox::editingFinished, this, [this] {
        ExecutarAcao(this, [this] {
            try {
                TDetalhesDivida::ConferirDesconto(edDesconto->value(), edImposto->value(), edTaxa->value());
            } catch (const ERecusa &) {
                edDesconto->setFocus();
                throw;
            }
        });
    });
    // This must come after setModel, because Qt gives the view a new selection model with each
    // model and a connection made earlier would stay on the old one. ConferirSelecao runs first,
    // so the buttons are set from the selection that it lets stand.
    connect(grdDetalhes->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        ConferirSelecao();
        AtualizarBotoes();
    });
    // The steps are wired before the first drawing, which takes the visible page and the buttons
    // from the cycle's state.
    LigarCiclo();
    DesenharEdicao();
}

TFrameDetalhesDivida::~TFrameDetalhesDivida() = default;

// Everything shown is cleared before the read, so a failed read leaves an empty tab and not the
// previous debt's details. Zero or a negative number just empties it. An edit in progress is
// dropped without a question; ConfirmarAlteracoesPendentes is the method that asks.
void TFrameDetalhesDivida::MostrarDivida(int divida)
{
    FDivida = TDividaDetalhes();
    FDetalhes.clear();
    FLista->Esvaziar();
    lbBanda->clear();
    if (divida > 0)
        ExecutarAcao(this, [this, divida] {
            // The parameters and the debt must both be in place before Recarregar, since it ends
            // in AtualizarBotoes, which judges the buttons by them through PodeAlterar.
            FParametros = TDetalhesDivida::LerParametros();
            FDivida = TDetalhesDivida::LerDivida(divida);
            lbBanda->setText(TDetalhesDivida::LegendaAtualizacao(FDivida.Atualizacao));
            Recarregar();
        });
    FCiclo.Cancelar();
    DesenharEdicao();
}

void TFrameDetalhesDivida::Recarregar()
{
    // The current row is noted before the list is emptied and restored by position, not by detail.
    // With row 4 current, a reload that brings six rows returns to row 4, while one that brings
    // three leaves the row where filling the list put it.
    const int linhaAtual = FLista->Linha();
    FDetalhes = FDivida.Divida > 0 ? TDetalhesDivida::Listar(FDivida.Divida, chkInativos->isChecked())
                                   : QList<TDetalheDivida>();
    TConjuntoDados &l = *FLista;
    l.Esvaziar();
    for (int i = 0; i < FDetalhes.size(); ++i) {
        const TDetalheDivida &d = FDetalhes[i];
        // The last value is the position in FDetalhes. Both lists are filled in this one loop,
        // which keeps the row-to-detail match that the colours, the selection and the edit rely
        // on.
        AdicionarLinha(l, {d.RefParcela, d.Parcela, d.Vencimento, d.Imposto, d.Taxa, d.Principal, d.Multa, d.Juros,
                           d.Correcao, d.Desconto, d.Pago, d.Total, d.StatusOrigem,
                           framedetalhes::StatusDetalhe(d.Status), i});
    }
    if (linhaAtual >= 0 && linhaAtual < FDetalhes.size())
        l.IrPara(linhaAtual);
    AtualizarBotoes();
}

// A debt whose filing state is "P" or "S" can be changed only when the parameter allows changes
// during execution. With that parameter off, debt 10 in state "S" gives false and debt 10 in
// another state gives true; without a debt the answer is false.
bool TFrameDetalhesDivida::PodeAlterar() const
{
    const bool ajuizada = FDivida.Ajuizamento == u"P" || FDivida.Ajuizamento == u"S";
    return FDivida.Divida > 0 && (!ajuizada || FParametros.AlteraDividaEmExecucao);
}

// Sets the buttons from three sources: the debt and its parameters, the user's rights and the
// cycle's state. It has to run again after any of them or the selection changes. A pending protest
// is not part of these rules; the click handlers test it.
void TFrameDetalhesDivida::AtualizarBotoes()
{
    const bool cadiv = Acessos().Conferir(QStringLiteral("KOLT_GERE_CADIV"));
    const bool temLinhas = !FDetalhes.isEmpty();
    const bool pode = PodeAlterar() && FCiclo.Navegando();
    btnNovo->setEnabled(pode && cadiv && FDivida.Status == 0);
    // Editing follows every condition of the new button plus the need for a row, so a rule added
    // to btnNovo applies here too. It must stay below the line that sets btnNovo.
    btnEditar->setEnabled(btnNovo->isEnabled() && temLinhas);
    const int linha = grdDetalhes->LinhaAtualOrigem();
    // Without a valid current row the detail counts as active, so an empty list shows "Desativar".
    const bool ativo = linha < 0 || linha >= FDetalhes.size() || FDetalhes[linha].Status == 0;
    // The caption is more than a label: btnDesativarClick reads it back to decide the direction of
    // the change. A new wording must be made in both places.
    btnDesativar->setText(ativo ? QStringLiteral("Desativar") : QStringLiteral("Reativar"));
    btnDesativar->setEnabled(pode && cadiv && Acessos().Conferir(QStringLiteral("KOLT_GERE_BDESA")) && temLinhas
                             && FDivida.Status == 0);
    // Discounts and addenda do not ask for debt status 0, unlike the three buttons above.
    btnDescontos->setEnabled(pode && temLinhas && cadiv && Acessos().Conferir(QStringLiteral("KOLT_GERE_BDESC")));
    btnAditamentos->setEnabled(pode && temLinhas && cadiv && Acessos().Conferir(QStringLiteral("KOLT_GERE_BADIT")));
    btnImprimir->setEnabled(FCiclo.Navegando() && temLinhas);
    btnAcoes->setEnabled(FCiclo.Navegando() && FDivida.Divida > 0);
}

// "Novo" adds a detail (insert), "Editar" corrects the current one (edit),
// "Salvar" writes it, "Cancelar" drops it.
void TFrameDetalhesDivida::LigarCiclo()
{
    FCiclo.DefinirGerencia(true);
    FCiclo.DefinirListaVazia(false);
    // A new detail starts from blank fields because the entry page is shared with editing and
    // would otherwise keep the last detail's values. Focus goes to the picker, since the
    // instalment reference is read-only and has to be chosen there.
    FCiclo.Passos.Inserir = [this] {
        edRefParcela->clear();
        edParcela->setValue(0);
        MostrarDataNoCampo(edVencimento, QDate());
        for (QDoubleSpinBox *c : {edImposto, edTaxa, edMulta, edJuros, edCorrecao, edDesconto})
            c->setValue(0);
        DesenharEdicao();
        btnPegarParcela->setFocus();
    };
    FCiclo.Passos.Editar = [this] {
        // The row is not tested here: btnEditarClick returns before starting the cycle when the
        // current row is outside FDetalhes. Another way into FCiclo.Editar would need the same
        // test.
        const TDetalheDivida &d = FDetalhes[grdDetalhes->LinhaAtualOrigem()];
        edRefParcela->setText(QString::number(d.RefParcela));
        edParcela->setValue(d.Parcela);
        MostrarDataNoCampo(edVencimento, d.Vencimento);
        edImposto->setValue(d.Imposto);
        edTaxa->setValue(d.Taxa);
        edMulta->setValue(d.Multa);
        edJuros->setValue(d.Juros);
        edCorrecao->setValue(d.Correcao);
        // The grid shows Desconto, but the field is loaded with DescontoGravado. Saving writes
        // this field back, so loading the displayed figure would store it as the discount whenever
        // the two differ.
        edDesconto->setValue(d.DescontoGravado);
        DesenharEdicao();
        edParcela->setFocus();
    };
    // Aborting by exception when a typed date is not confirmed stops the step before anything is
    // written. All the amounts are sent even on an edit, where most of their fields are disabled
    // and still hold what Passos.Editar loaded.
    FCiclo.Passos.Gravar = [this](TOperacao operacao) {
        if (!ConfirmarDatasDigitadas(this))
            throw EAbortado(QStringLiteral("Data digitada não confirmada."));
        TEdicaoDetalhe e;
        e.Divida = FDivida.Divida;
        e.RefParcela = edRefParcela->text().toInt();
        e.Parcela = edParcela->value();
        e.Vencimento = DataDoCampo(edVencimento);
        e.Imposto = edImposto->value();
        e.Taxa = edTaxa->value();
        e.Multa = edMulta->value();
        e.Juros = edJuros->value();
        e.Correcao = edCorrecao->value();
        e.Desconto = edDesconto->value();
        TDetalhesDivida::Salvar(e, operacao == opInserir);
    };
    // The list is read again before the signal goes out, so whoever handles it finds this tab
    // already showing the saved detail.
    FCiclo.Passos.Gravado = [this] {
        Recarregar();
        emit DividaAlterada(FDivida.Divida);
    };
    // Clearing the reference makes the test for the save button in DesenharEdicao fail. The other
    // fields can keep their values, since both ways into the entry page fill them again.
    FCiclo.Passos.Cancelar = [this] {
        edRefParcela->clear();
        edDesconto->setValue(0);
    };
    FCiclo.Passos.Mudou = [this] { DesenharEdicao(); };
}

// Draws the tab from the cycle's state alone, so it can be called at any time. The list's buttons
// and the entry's buttons are never visible together, and AtualizarBotoes runs last to settle
// which of the list's buttons are enabled.
void TFrameDetalhesDivida::DesenharEdicao()
{
    const bool edicao = FCiclo.EmEdicao();
    const bool novo = FCiclo.Inserindo();
    paginas->setCurrentIndex(edicao ? framedetalhes::PaginaEntrada : framedetalhes::PaginaLista);
    btnSalvar->setVisible(edicao);
    btnCancelar->setVisible(edicao);
    for (QWidget *w : std::initializer_list<QWidget *>{btnNovo, btnEditar, btnDesativar, btnDescontos, btnAditamentos,
                                                       btnImprimir, btnAcoes, chkInativos})
        w->setVisible(!edicao);
    // The reference and the original amounts can be set only on a new detail. A correction is
    // limited to the instalment number, the due date and the discount.
    btnPegarParcela->setEnabled(edicao && novo);
    for (QWidget *w : std::initializer_list<QWidget *>{edImposto, edTaxa, edMulta, edJuros, edCorrecao})
        w->setEnabled(edicao && novo);
    edParcela->setEnabled(edicao);
    edVencimento->setEnabled(edicao);
    edDesconto->setEnabled(edicao);
    // An empty reference converts to 0, so a new detail opens with saving disabled until
    // PegarParcela brings an instalment. An edit of reference 812 can be saved at once.
    btnSalvar->setEnabled(edicao && edRefParcela->text().toInt() > 0);
    AtualizarBotoes();
}

// Returns the details' RefParcela, not the instalment number shown beside it. The result is empty
// when nothing is selected, and callers differ on that: deactivation refuses, discounts fall back
// to the current row, and the return to origin passes the empty list on.
QList<int> TFrameDetalhesDivida::ParcelasSelecionadas() const
{
    QList<int> parcelas;
    for (const int linha : grdDetalhes->LinhasSelecionadasOrigem())
        if (linha >= 0 && linha < FDetalhes.size())
            parcelas.append(FDetalhes[linha].RefParcela);
    return parcelas;
}

// Keeps a multiple selection to one status, because deactivating or reactivating applies a single
// direction to all the chosen details. Selecting statuses 0, 0 and 2 gives a set of two and the
// whole selection is dropped.
void TFrameDetalhesDivida::ConferirSelecao()
{
    QSet<int> status;
    for (const int linha : grdDetalhes->LinhasSelecionadasOrigem())
        if (linha >= 0 && linha < FDetalhes.size())
            status.insert(FDetalhes[linha].Status);
    if (status.size() > 1) {
        // Clearing fires selectionChanged and enters this method again, but with nothing selected
        // the set is empty, so the second pass ends without a message.
        grdDetalhes->clearSelection();
        Dialogos().Mensagem(QStringLiteral("Atenção"), QStringLiteral("Selecione detalhes de status igual"),
                            IDialogos::TIcone::Aviso);
    }
}

void TFrameDetalhesDivida::btnNovoClick()
{
    FCiclo.Novo();
}

void TFrameDetalhesDivida::btnEditarClick()
{
    // The protest is tested at the click, since the button's state does not reflect it. The row
    // test below then protects the edit step, which indexes FDetalhes directly.
    if (TDetalhesDivida::AguardandoProtesto(FDivida.Divida))
        throw ERecusa(QStringLiteral("Editar Dívida"), framedetalhes::Protesto);
    const int linha = grdDetalhes->LinhaAtualOrigem();
    if (linha < 0 || linha >= FDetalhes.size())
        return;
    FCiclo.Editar();
}

// Fills a new detail from an instalment of the debt's own module, origin registration and year. A
// reference of 0 or less counts as no choice and leaves the fields as they were. Fine, interest,
// correction and discount are not touched, so amounts typed before picking remain.
void TFrameDetalhesDivida::PegarParcela()
{
    const TInfoParcela info =
        TF_PegarParcelas::SelecionarParcela(FDivida.Modulo, FDivida.InscOrigem, FDivida.Ano, window());
    if (info.RefParcela <= 0)
        return;
    edRefParcela->setText(QString::number(info.RefParcela));
    edParcela->setValue(info.Parcela);
    MostrarDataNoCampo(edVencimento, info.Vencimento);
    edImposto->setValue(info.ValorImposto);
    edTaxa->setValue(info.ValorTaxa);
    // DesenharEdicao set this button while the reference was still empty and does not run again
    // here, so it is enabled directly.
    btnSalvar->setEnabled(true);
}

// The result tells ConfirmarAlteracoesPendentes whether it may let the user go on. It starts as
// false, so a save that ends in an exception never reports success.
bool TFrameDetalhesDivida::btnSalvarClick()
{
    bool salvo = false;
    ExecutarAcao(this, [this, &salvo] { salvo = FCiclo.Salvar(); });
    return salvo;
}

void TFrameDetalhesDivida::btnCancelarClick()
{
    FCiclo.Cancelar();
}

// True means the caller may leave the tab. Answering yes leaves only if the save worked,
// cancelling stays with the edit untouched, and any other answer discards the edit and leaves.
bool TFrameDetalhesDivida::ConfirmarAlteracoesPendentes()
{
    if (!FCiclo.EmEdicao())
        return true;
    const int resposta = PerguntarAlteracoesNaoSalvas(QStringLiteral("Detalhes da Dívida"));
    if (resposta == IDialogos::mrCancelar)
        return false;
    if (resposta == IDialogos::mrSim)
        return btnSalvarClick();
    btnCancelarClick();
    return true;
}

void TFrameDetalhesDivida::btnDesativarClick()
{
    const QList<int> parcelas = ParcelasSelecionadas();
    // The direction comes from the caption that AtualizarBotoes set for the current row. The
    // selection holds a single status, so it suits all the chosen details. The prefix then
    // completes "ativar": "Des" gives "Desativar", "Re" gives "Reativar".
    const bool desativar = btnDesativar->text() == u"Desativar";
    const QString prefixo = desativar ? QStringLiteral("Des") : QStringLiteral("Re");
    if (parcelas.isEmpty())
        throw ERecusa(QStringLiteral("Atenção!!"), QStringLiteral("Selecione pelo menos um detalhe para a manutenção"));
    if (TDetalhesDivida::AguardandoProtesto(FDivida.Divida))
        throw ERecusa(QStringLiteral("Desativar"), framedetalhes::Protesto);
    QString pergunta;
    if (parcelas.size() == 1) {
        const int linha = grdDetalhes->LinhaAtualOrigem();
        const int numero = linha >= 0 && linha < FDetalhes.size() ? FDetalhes[linha].Parcela : 0;
        pergunta = prefixo + QStringLiteral("ativar o detalhe da dívida referente a parcela %1 do imposto %2?")
                                 .arg(numero)
                                 .arg(FDivida.Modulo);
    } else {
        pergunta = prefixo + QStringLiteral("ativar os detalhes selecionados?");
    }
    if (!Dialogos().Pergunta(QStringLiteral("Aviso"), pergunta)) {
        Dialogos().Mensagem(QStringLiteral("Aviso"), QStringLiteral("Operação Cancelada"), IDialogos::TIcone::Aviso);
        return;
    }
    TEfeitoStatusDetalhe efeito = TEfeitoStatusDetalhe::Nenhum;
    QList<TRecusaLote> recusas;
    const bool alterou =
        TDetalhesDivida::AlterarStatus(FDivida.Divida, parcelas, desativar, FParametros.AlteraDividaEmExecucao, &efeito, &recusas);
    // Refusals are handed over before the early return, so the user learns the reasons even when
    // no detail changed.
    Dialogos().MostrarRecusas(recusas, IAtualizaDivida::TituloRecusas());
    if (!alterou)
        return;
    if (efeito == TEfeitoStatusDetalhe::DividaCancelada)
        Dialogos().Mensagem(QStringLiteral("Aviso"), QStringLiteral("Divida foi cancelada com sucesso!"),
                            IDialogos::TIcone::Informacao);
    // The inactive details are hidden again, and the debt itself is reloaded, not just its list:
    // the change may have cancelled it, and the buttons depend on its status.
    chkInativos->setChecked(false);
    MostrarDivida(FDivida.Divida);
    emit DividaAlterada(FDivida.Divida);
}

void TFrameDetalhesDivida::btnDescontosClick()
{
    if (TDetalhesDivida::AguardandoProtesto(FDivida.Divida))
        throw ERecusa(QStringLiteral("Descontos"), framedetalhes::Protesto);
    QList<int> parcelas = ParcelasSelecionadas();
    // With nothing selected the discount applies to the current row, so a single detail needs no
    // explicit selection.
    if (parcelas.isEmpty()) {
        const int linha = grdDetalhes->LinhaAtualOrigem();
        if (linha >= 0 && linha < FDetalhes.size())
            parcelas.append(FDetalhes[linha].RefParcela);
    }
    // The signal goes out before the reload, while FDivida still holds the number; MostrarDivida
    // starts by replacing it. The reload happens even when no discount was made.
    if (TfrmDescontos::Descontar(false, FParametros.UsarPercentual, parcelas, {FDivida.Divida}, window()))
        emit DividaAlterada(FDivida.Divida);
    MostrarDivida(FDivida.Divida);
}

void TFrameDetalhesDivida::btnAditamentosClick()
{
    if (TDetalhesDivida::AguardandoProtesto(FDivida.Divida))
        throw ERecusa(QStringLiteral("Aditamento"), framedetalhes::Protesto);
    // These are row positions, not references, because the amounts are needed as well as the keys.
    // As with discounts, the current row stands in for an empty selection.
    QList<int> linhas = grdDetalhes->LinhasSelecionadasOrigem();
    if (linhas.isEmpty() && grdDetalhes->LinhaAtualOrigem() >= 0)
        linhas.append(grdDetalhes->LinhaAtualOrigem());
    if (linhas.isEmpty())
        return;
    bool alterou = false;
    if (linhas.size() == 1) {
        const TDetalheDivida &d = FDetalhes.at(linhas.first());
        // Management is allowed only for a debt of status 0 whose filing state is not "S". State
        // "P" still passes here, although PodeAlterar treats both states alike.
        const bool gerencia = FDivida.Status == 0 && FDivida.Ajuizamento != u"S";
        alterou = TfrmDetalheAditamento::AditarValor(FDivida.Divida, d.RefParcela, d.Parcela, d.Imposto + d.Taxa,
                                                     gerencia, FDivida.Modulo, window());
    } else {
        QStringList lista;
        for (const int linha : linhas) {
            const TDetalheDivida &d = FDetalhes.at(linha);
            // Each entry is reference, base value and instalment number, in that order. Reference
            // 812 with tax 100, fees 20 and instalment 3 gives "812;", then 120 as ValorEmTexto
            // writes it, then ";3".
            lista.append(QStringLiteral("%1;%2;%3").arg(d.RefParcela).arg(ValorEmTexto(d.Imposto + d.Taxa)).arg(d.Parcela));
        }
        alterou = TfrmAditamentos::AditarValores(FDivida.Divida, lista, window());
    }
    if (!alterou)
        return;
    // The debt is updated after the addendum and before the reload, so the list shows the amounts
    // that follow from it.
    Dialogos().MostrarRecusas(TDetalhesDivida::AtualizarAposAditamento(FDivida.Divida), IAtualizaDivida::TituloRecusas());
    MostrarDivida(FDivida.Divida);
    emit DividaAlterada(FDivida.Divida);
}

void TFrameDetalhesDivida::btnImprimirClick()
{
    ValidarTransacao();
    // The three texts go into one arg call, which replaces their markers in a single pass; chained
    // calls would treat a "%1" inside a registration as another marker. The audit entry comes
    // after printing, so an exception in PrintGrid leaves no record of a print.
    PrintGrid(*grdDetalhes,
              QStringLiteral("Ref. Dívida %1 IDA %2/%3 da inscrição de origem %4")
                  .arg(FDivida.Divida)
                  .arg(FDivida.Inscricao, FDivida.AnoInscricao, FDivida.InscOrigem),
              QString(), true, 0);
    TAuditoria().AuditarAcesso(QStringLiteral("KOLT_GERE_CADIV"),
                               QStringLiteral("Imprimiu os detalhes da dívida de registro nº %1 | Inscr. Origem: %2 "
                                              "(Cadastro de Dívida Ativa)")
                                   .arg(FDivida.Divida)
                                   .arg(FDivida.InscOrigem));
}

void TFrameDetalhesDivida::RetornarOrigem()
{
    // The right is checked here because AtualizarBotoes enables the actions menu for any loaded
    // debt while browsing, without looking at this permission.
    if (!Acessos().Conferir(QStringLiteral("KOLT_GERE_REPAOR")))
        throw ERecusa(QStringLiteral("Acesso Negado"), QStringLiteral("Usuário não possui acesso a funcionalidade"));
    if (!TDetalhesDivida::ModuloPermiteRetorno(FDivida.Modulo))
        throw ERecusa(QStringLiteral("Atenção"),
                      QStringLiteral("O Módulo ZOC encontra-se desatualizado,\r\nnão permitindo esse processo para esse "
                                     "módulo!\r\nAtualize esse módulo para a versão 9.7 para liberar esse procedimento "
                                     "para o módulo ZOC"));
    if (TfrmRetornaParcelaOrigem::RetornarParcelas(FDivida.Divida, FDivida.Modulo, ParcelasSelecionadas(), window()))
        emit DividaAlterada(FDivida.Divida);
    MostrarDivida(FDivida.Divida);
}

// Applies a percentage discount to whole debts, hence the empty instalment list, where
// btnDescontosClick sends the chosen instalments of one debt. Failures are gathered and thrown as
// one refusal, so the user sees all of them at once. The protest test looks at dividaAtual and is
// skipped when that is 0 or less.
bool TFrameDetalhesDivida::DescontoPercentual(QWidget *pai, const QList<int> &dividas, int dividaAtual)
{
    bool alterou = false;
    ExecutarAcao(
        pai,
        [&] {
            QStringList falhas;
            if (!Acessos().Conferir(QStringLiteral("KOLT_GERE_BDESC")))
                falhas.append(QStringLiteral("Usuário não tem acesso ao lançamento de descontos."));
            if (dividas.isEmpty())
                falhas.append(QStringLiteral("Não existem Dívidas à receber desconto."));
            if (dividaAtual > 0 && TDetalhesDivida::AguardandoProtesto(dividaAtual))
                falhas.append(framedetalhes::Protesto);
            if (!falhas.isEmpty())
                throw ERecusa(QStringLiteral("Aplicar Desconto"), falhas.join(QStringLiteral("\r\n")));
            alterou = TfrmDescontos::Descontar(false, true, {}, dividas, pai);
        },
        QStringLiteral("Aplicar Desconto"));
    return alterou;
}

// Needs the right, a formula code above 0 in the parameters and no pending protest, and reports
// all that fail together. The debt is read only after these pass. The last condition passed to
// DeduzValor is the same management rule as in btnAditamentosClick.
bool TFrameDetalhesDivida::DeducaoSimples(QWidget *pai, int divida)
{
    bool alterou = false;
    ExecutarAcao(
        pai,
        [&] {
            QStringList falhas;
            if (!Acessos().Conferir(QStringLiteral("KOLT_GERE_DEDUC")))
                falhas.append(QStringLiteral("O Usuário não tem permissão para Dedução!"));
            if (TDetalhesDivida::LerParametros().FormulaDeducao <= 0)
                falhas.append(QStringLiteral("Para usar esta opção, é necessário cadastrar\r\no código da fórmula, em Parâmetros!"));
            if (TDetalhesDivida::AguardandoProtesto(divida))
                falhas.append(QStringLiteral("Dívida aguardando protesto, não pode ser modificada!"));
            if (!falhas.isEmpty())
                throw ERecusa(QStringLiteral("Dedução Simples"), falhas.join(QStringLiteral("\r\n")));
            const TDividaDetalhes d = TDetalhesDivida::LerDivida(divida);
            alterou = TfrmDeducao::DeduzValor(d.InscOrigem, d.Inscricao.toInt(), divida,
                                              d.Status == 0 && d.Ajuizamento != u"S", pai);
        },
        QStringLiteral("Dedução Simples"));
    return alterou;
}

// Differs from DeducaoSimples in needing no formula code and in passing on only the debt's number,
// so the debt is not read here. The result stays false when a refusal stops the action before
// AdicionarDeducao.
bool TFrameDetalhesDivida::DeducaoCredito(QWidget *pai, int divida)
{
    bool alterou = false;
    ExecutarAcao(
        pai,
        [&] {
            QStringList falhas;
            if (!Acessos().Conferir(QStringLiteral("KOLT_GERE_DEDUC")))
                falhas.append(QStringLiteral("O Usuário não tem permissão para Dedução!"));
            if (TDetalhesDivida::AguardandoProtesto(divida))
                falhas.append(QStringLiteral("Dívida aguardando protesto, não pode ser modificada!"));
            if (!falhas.isEmpty())
                throw ERecusa(QStringLiteral("Dedução por Crédito"), falhas.join(QStringLiteral("\r\n")));
            alterou = TfrmDeducaoDivida::AdicionarDeducao(divida, pai);
        },
        QStringLiteral("Dedução por Crédito"));
    return alterou;
}
