/*
 * Lets the clerk build a filter condition by condition and hands its SQL, its readable text and
 * its row packet to the composer. The chosen field and operator decide which value editor shows;
 * ValorDigitado gathers the entry for FFiltro, the model that holds the rows and makes the SQL.
 * The model's reset runs Atualizar, which renews the memos and buttons. FVisaoTexto switches to a
 * filter kept only as text, whose SQL is in FLinhaSQLTexto. A second page lists the saved filters:
 * row n of the grid is FSalvos[n], and FGravado previews the selected one.
 */
#include "F_Filtro.h"

#include "AcaoJanela.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "FiltroAtual.h"
#include "FuncoesControles.h"
#include "ImagensPadrao.h"
#include "Info.h"
#include "ServicosDicionario.h"
#include "frmPadraoSelecao.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include <functional>

namespace {

const QString ffil_TituloInvalido = QStringLiteral("Filtro Inválido");

// Colours of the saved-filter list: old filters on grey, the others on white.
const QColor ffil_Antigo(212, 212, 212);
const QColor ffil_AntigoSelecionado(196, 196, 196);
const QColor ffil_Selecionado(166, 203, 240);

// Columns of the saved-filter list.
enum { ffil_colCarregar, ffil_colNome, ffil_colExportar, ffil_colExcluir };

// A negative image number gives a button without an image.
QPushButton *ffil_Botao(const QString &texto, int imagem)
{
    auto *botao = new QPushButton(texto);
    botao->setAutoDefault(false);   // Enter adds the condition, nothing else
    if (imagem >= 0)
        ImgBotao(botao, imagem);
    return botao;
}

// The editors of the tree's editable cells: the connection and the
// operator from their lists, the value by the kind of its field.
class TDelegadoFiltro : public QStyledItemDelegate
{
public:
    // Only a reference to the model is kept, so the model has to outlive the delegate.
    TDelegadoFiltro(TFiltroAtual &filtro, QObject *dono) : QStyledItemDelegate(dono), FFiltro(filtro) {}

    // The column decides first, then the operator, then the kind of the field. The same three
    // facts must lead setModelData to the matching conversion, so a new editor type needs a branch
    // there too.
    QWidget *createEditor(QWidget *pai, const QStyleOptionViewItem &, const QModelIndex &indice) const override
    {
        const TLinhaFiltro *linha = FFiltro.Linha(FFiltro.IdRegistroDe(indice));
        // An index that leads to no row gets no editor.
        if (!linha)
            return nullptr;
        if (indice.column() == TFiltroAtual::colConexao) {
            auto *combo = new QComboBox(pai);
            combo->addItems({QStringLiteral("E"), QStringLiteral("OU")});
            return combo;
        }
        if (indice.column() == TFiltroAtual::colCondicao) {
            auto *combo = new QComboBox(pai);
            for (const TOperadorFiltro &op : FFiltro.Operadores(*linha))
                combo->addItem(op.Legenda);
            return combo;
        }
        const TCampoFiltro campo = FFiltro.Declaracoes().Construtor().GetCampo(linha->IdCampo);
        const TTipoValorFiltro tipo = FFiltro.Declaracoes().TipoValor(campo);
        const int operador = FFiltro.Operador(*linha);
        // A list operator replaces the editor of the field's kind with one line of text, in which
        // the items are typed together; setModelData splits them again.
        if (OperadorLista(tipo, operador))
            return new QLineEdit(pai);
        switch (tipo) {
        case TTipoValorFiltro::Numero: {
            auto *numero = new QDoubleSpinBox(pai);
            numero->setRange(-1e12, 1e12);
            // A negative number of decimals is taken as 0.
            numero->setDecimals(std::max(0, campo.Decimais));
            return numero;
        }
        case TTipoValorFiltro::Data: {
            auto *data = new QDateEdit(pai);
            data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
            data->setCalendarPopup(true);
            return data;
        }
        case TTipoValorFiltro::Logico: {
            auto *combo = new QComboBox(pai);
            combo->addItems({QStringLiteral("Sim"), QStringLiteral("Não")});
            return combo;
        }
        // The combo holds only the texts shown to the clerk, and it is the chosen text, not the
        // stored value, that goes to the model.
        case TTipoValorFiltro::TabelaValores: {
            auto *combo = new QComboBox(pai);
            for (const TEntradaTabelaFiltro &entrada : FFiltro.Declaracoes().Tabela(campo.TabelaExterna))
                combo->addItem(entrada.ValorApres);
            return combo;
        }
        case TTipoValorFiltro::LookUp: {
            auto *combo = new QComboBox(pai);
            const TEntradaLookUpFiltro lookup = FFiltro.Declaracoes().LookUp(campo.TabelaExterna);
            // Without a data set the combo stays empty. Filling it opens a closed data set and
            // moves its current row, which is left on the last one.
            if (lookup.Dados) {
                if (!lookup.Dados->Ativo())
                    lookup.Dados->Abrir();
                for (int i = 0; i < lookup.Dados->Quantidade(); ++i) {
                    lookup.Dados->IrPara(i);
                    combo->addItem(lookup.Dados->Valor(lookup.CampoApres).toString());
                }
            }
            return combo;
        }
        default: {
            auto *texto = new QLineEdit(pai);
            // A size of 0 means no limit of its own, so the line keeps its default length.
            if (campo.Tamanho > 0)
                texto->setMaxLength(campo.Tamanho);
            return texto;
        }
        }
    }

    void setEditorData(QWidget *editor, const QModelIndex &indice) const override
    {
        const TLinhaFiltro *linha = FFiltro.Linha(FFiltro.IdRegistroDe(indice));
        if (!linha)
            return;
        // The combos are not editable, so the cell's text selects the equal item; with no equal
        // item the first one stays selected.
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            combo->setCurrentText(indice.data().toString());
            return;
        }
        TValorFiltro valor;
        // A value that cannot be read leaves the editor as it was created, and the clerk types a
        // new one.
        try {
            valor = FFiltro.Valor(*linha);
        } catch (const EKoltErro &) {
            return;
        }
        // An invalid date opens on today. A list is shown on one line joined by commas: the items
        // A and B appear as "A,B".
        if (auto *numero = qobject_cast<QDoubleSpinBox *>(editor))
            numero->setValue(valor.Numero);
        else if (auto *data = qobject_cast<QDateEdit *>(editor))
            data->setDate(valor.Data.isValid() ? valor.Data : QDate::currentDate());
        else if (auto *texto = qobject_cast<QLineEdit *>(editor))
            texto->setText(valor.Lista.isEmpty() ? valor.Texto : valor.Lista.join(u','));
    }

    void setModelData(QWidget *editor, QAbstractItemModel *modelo, const QModelIndex &indice) const override
    {
        const TLinhaFiltro *linha = FFiltro.Linha(FFiltro.IdRegistroDe(indice));
        if (!linha)
            return;
        const TCampoFiltro campo = FFiltro.Declaracoes().Construtor().GetCampo(linha->IdCampo);
        const TTipoValorFiltro tipo = FFiltro.Declaracoes().TipoValor(campo);
        QVariant valor;
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            valor = combo->currentText();
        else if (auto *numero = qobject_cast<QDoubleSpinBox *>(editor))
            valor = numero->value();
        else if (auto *data = qobject_cast<QDateEdit *>(editor))
            valor = data->date();
        else if (auto *texto = qobject_cast<QLineEdit *>(editor)) {
            // The text is split into items only for the value of a list operator. The kind of the
            // field tells ItensDaLista whether the items must be numbers.
            if (indice.column() != TFiltroAtual::colValor || !OperadorLista(tipo, FFiltro.Operador(*linha))) {
                valor = texto->text();
            } else {
                // A refused list leaves the row as it was.
                if (!ExecutarAcao(
                        nullptr, [&] { valor = ItensDaLista(texto->text(), tipo == TTipoValorFiltro::Numero); },
                        QStringLiteral("Filtro"), IDialogos::TIcone::Aviso))
                    return;
            }
        }
        modelo->setData(indice, valor);
    }

private:
    TFiltroAtual &FFiltro;
};

} // namespace

// Builds both pages first and then fills them from the composer, because filling the widgets
// already fires the slots joined in MontarPaginaCondicoes. The composer must outlive the window,
// which keeps a reference to it.
TF_Filtro::TF_Filtro(TConstrutorDeFiltro &construtor, QWidget *pai)
    : QDialog(pai), FConstrutor(construtor)
{
    setWindowTitle(QStringLiteral("Filtragem de Dados"));
    setMinimumSize(700, 500);
    resize(820, 580);
    // Both models exist before the pages, which set them on the trees and join their signals. As
    // children of the window they are deleted with it.
    FFiltro = new TFiltroAtual(construtor, this);
    FGravado = new TFiltroAtual(construtor, this);

    pcPaginas = new QStackedWidget;
    auto *paginaCondicoes = new QWidget;
    auto *paginaSalvos = new QWidget;
    MontarPaginaCondicoes(paginaCondicoes);
    MontarPaginaSalvos(paginaSalvos);
    pcPaginas->addWidget(paginaCondicoes);
    pcPaginas->addWidget(paginaSalvos);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pcPaginas);

    // What the composer holds: the window, the limit, the last filter.
    nomeFormUtil = construtor.NomeTela;
    gbLimite->setVisible(construtor.ExibeLimite());
    // A negative limit is shown as 0.
    spLimite->setValue(std::max(0, construtor.Limite));
    // Both SQL memos are for administrators; btAplicarClick tests the same flag before it takes
    // anything typed in the first one.
    mmSQL->setVisible(Info.SysAdmin);
    mmSQLLinha->setVisible(Info.SysAdmin);
    try {
        FiltrosSalvos::PrepararTabela(Info.Modulo);
    } catch (const EKoltErro &) {
        // The saved filters are an extra; the filter itself works without them.
    }

    for (const TCampoFiltro &campo : construtor.Campos()) {
        // The field's number travels as the item's data, where CampoAtual and btAdicionarClick
        // look for it. Fields with OrdemFiltro below 1000 stand out in bold.
        cbCampos->addItem(campo.DescricaoCampo, campo.Numero);
        if (campo.OrdemFiltro < 1000) {
            QFont negrito = cbCampos->font();
            negrito.setBold(true);
            cbCampos->setItemData(cbCampos->count() - 1, negrito, Qt::FontRole);
        }
    }
    // The first item added became the current one by itself, so the choice is undone and the
    // window opens with no field chosen.
    cbCampos->setCurrentIndex(-1);

    bool comLinhas = false;
    // Only text that starts with "<" is tried as a packet; anything else counts as having no rows.
    if (construtor.XMLFiltro.startsWith(u'<')) {
        try {
            FFiltro->CarregarXML(construtor.XMLFiltro);
            comLinhas = true;
        } catch (const EKoltErro &) {
            // A packet that no longer fits the declarations starts empty.
        }
    }
    // Set after the packet is loaded, so that the composer's own state of the expression is what
    // remains.
    FFiltro->DefinirUltimaExp(construtor.UltimaExp);
    FFiltro->DefinirLinhaSTR(construtor.LinhaRetornoStr);
    FLinhaSQLTexto = construtor.LinhaRetornoSQL;
    mmApresentacao->setPlainText(construtor.LinhaApres);
    // The text view is chosen only when there is a readable text and no packet was loaded. With a
    // text and an empty XMLFiltro it shows the text; with a packet that loads, or with no text at
    // all, it shows the rows.
    DefinirVisao(!(construtor.LinhaApres.isEmpty() || comLinhas));

    const bool temCampos = construtor.TemCampos();
    btAplicar->setEnabled(temCampos);
    // Adding depends on a field being chosen, and CampoEscolhido decides it.
    btAdicionar->setEnabled(false);
    btLimpar->setEnabled(temCampos);
    CampoEscolhido();
    Atualizar();
}

TF_Filtro::~TF_Filtro() = default;

// Creates the widgets first and joins the signals last, since the slots reach widgets from all
// over the page. CampoEscolhido alone touches the field list, the operators, every value editor
// and the add button.
void TF_Filtro::MontarPaginaCondicoes(QWidget *pagina)
{
    auto *gbCampos = new QGroupBox(QStringLiteral("Campos"));
    cbCampos = new QComboBox;
    // The combo can be typed in so that it works as a search: typing adds no entry, and the
    // completer finds the text anywhere in a field's name, in either case. The typed text may
    // therefore match no field, which CampoAtual checks.
    cbCampos->setEditable(true);
    cbCampos->setInsertPolicy(QComboBox::NoInsert);
    cbCampos->setMaxVisibleItems(8);
    cbCampos->completer()->setFilterMode(Qt::MatchContains);
    cbCampos->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    cbCampos->completer()->setCompletionMode(QCompleter::PopupCompletion);
    (new QVBoxLayout(gbCampos))->addWidget(cbCampos);

    auto *gbCondicao = new QGroupBox(QStringLiteral("Condição"));
    cbCondicao = new QComboBox;
    (new QVBoxLayout(gbCondicao))->addWidget(cbCondicao);

    gbValor = new QGroupBox(QStringLiteral("Valor"));
    edTexto = new QLineEdit;
    edNumero = new QDoubleSpinBox;
    // The default range of a spin box ends at 99.99 and has no negative numbers.
    edNumero->setRange(-1e12, 1e12);
    edData = new QDateEdit;
    edData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edData->setCalendarPopup(true);
    rgOpcao = new QGroupBox(QStringLiteral("Opção"));
    rbSim = new QRadioButton(QStringLiteral("Sim"));
    rbNao = new QRadioButton(QStringLiteral("Não"));
    auto *opcoes = new QHBoxLayout(rgOpcao);
    opcoes->addWidget(rbSim);
    opcoes->addWidget(rbNao);
    cbTabela = new QComboBox;
    cbLookUp = new QComboBox;
    pnlLista = new QWidget;
    edItem = new QLineEdit;
    edItem->setPlaceholderText(QStringLiteral("Digite o item e tecle Enter"));
    lstItens = new QListWidget;
    lstItens->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstItens->setMaximumHeight(80);
    btRemoverItem = ffil_Botao(QStringLiteral("Remover item selecionado"), 40);
    btColarItens = ffil_Botao(QStringLiteral("Colar lista de itens"), 1);
    auto *lista = new QVBoxLayout(pnlLista);
    lista->setContentsMargins(0, 0, 0, 0);
    lista->addWidget(edItem);
    lista->addWidget(lstItens);
    auto *botoesLista = new QHBoxLayout;
    botoesLista->addWidget(btRemoverItem);
    botoesLista->addWidget(btColarItens);
    lista->addLayout(botoesLista);
    auto *valores = new QVBoxLayout(gbValor);
    // All the editors share one box; CampoEscolhido hides them and shows the one that suits the
    // field.
    for (QWidget *editor : {static_cast<QWidget *>(edTexto), static_cast<QWidget *>(edNumero),
                            static_cast<QWidget *>(edData), static_cast<QWidget *>(rgOpcao),
                            static_cast<QWidget *>(cbTabela), static_cast<QWidget *>(cbLookUp), pnlLista})
        valores->addWidget(editor);

    auto *gbConexao = new QGroupBox(QStringLiteral("Conexão com a expressão anterior"));
    rbE = new QRadioButton(QStringLiteral("E"));
    rbOU = new QRadioButton(QStringLiteral("OU"));
    // One of the two is checked from the start, so a condition has a connection even if the clerk
    // picks none.
    rbE->setChecked(true);
    auto *conexao = new QHBoxLayout(gbConexao);
    conexao->addWidget(rbE);
    conexao->addWidget(rbOU);

    btAdicionar = ffil_Botao(QStringLiteral("&Adicionar"), 1);
    btAbre = ffil_Botao(QStringLiteral("("), 1);
    btFecha = ffil_Botao(QStringLiteral(")"), 1);

    tvFiltro = new QTreeView;
    tvFiltro->setModel(FFiltro);
    tvFiltro->setItemDelegate(new TDelegadoFiltro(*FFiltro, tvFiltro));
    tvFiltro->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked
                              | QAbstractItemView::EditKeyPressed);
    tvFiltro->header()->setSectionResizeMode(TFiltroAtual::colRemover, QHeaderView::ResizeToContents);
    tvFiltro->header()->resizeSection(TFiltroAtual::colCampo, 220);
    tvFiltro->header()->resizeSection(TFiltroAtual::colCondicao, 140);
    mmApresentacao = new QPlainTextEdit;
    mmApresentacao->setReadOnly(true);
    mmSQL = new QPlainTextEdit;
    mmSQL->setPlaceholderText(QStringLiteral("SQL do filtro"));
    mmSQLLinha = new QPlainTextEdit;
    mmSQLLinha->setReadOnly(true);
    mmSQLLinha->setMaximumHeight(50);

    auto *gbFiltro = new QGroupBox(QStringLiteral("Filtro"));
    btLocalizar = ffil_Botao(QStringLiteral("Localizar"), 37);
    btSalvar = ffil_Botao(QStringLiteral("&Salvar"), 42);
    auto *filtro = new QHBoxLayout(gbFiltro);
    filtro->addWidget(btLocalizar);
    filtro->addWidget(btSalvar);

    gbLimite = new QGroupBox(QStringLiteral("Limite"));
    spLimite = new QSpinBox;
    spLimite->setRange(0, 999999999);
    (new QVBoxLayout(gbLimite))->addWidget(spLimite);

    btAplicar = ffil_Botao(QStringLiteral("Ap&licar"), 11);
    btLimpar = ffil_Botao(QStringLiteral("Limpa&r"), 33);
    btCancelar = ffil_Botao(QStringLiteral("&Cancelar"), 10);

    auto *escolha = new QHBoxLayout;
    escolha->addWidget(gbCampos, 3, Qt::AlignTop);
    escolha->addWidget(gbCondicao, 2, Qt::AlignTop);
    escolha->addWidget(gbValor, 3);
    auto *acoes = new QHBoxLayout;
    acoes->addWidget(gbConexao);
    acoes->addWidget(btAdicionar);
    acoes->addWidget(btAbre);
    acoes->addWidget(btFecha);
    acoes->addStretch();
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(gbFiltro);
    rodape->addWidget(gbLimite);
    rodape->addStretch();
    rodape->addWidget(btAplicar);
    rodape->addWidget(btLimpar);
    rodape->addWidget(btCancelar);
    auto *layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(escolha);
    layout->addLayout(acoes);
    layout->addWidget(tvFiltro, 3);
    layout->addWidget(mmApresentacao, 3);
    layout->addWidget(mmSQL, 1);
    layout->addWidget(mmSQLLinha);
    layout->addLayout(rodape);

    connect(cbCampos, &QComboBox::currentIndexChanged, this, &TF_Filtro::CampoEscolhido);
    connect(cbCondicao, &QComboBox::currentIndexChanged, this, &TF_Filtro::CondicaoEscolhida);
    // Enter in the entry line adds the item and stops there: it must not
    // reach the dialog, whose default button adds the condition.
    AoTeclarEnter(edItem, [this] { AdicionarItem(); });
    // Enter in the window adds the condition. The other buttons made by ffil_Botao have
    // autoDefault off, so they do not take Enter over when they get the focus.
    btAdicionar->setDefault(true);
    // Deleting a list item also takes it out of its list.
    connect(btRemoverItem, &QPushButton::clicked, this, [this] { qDeleteAll(lstItens->selectedItems()); });
    connect(btColarItens, &QPushButton::clicked, this, &TF_Filtro::ColarItens);
    connect(btAdicionar, &QPushButton::clicked, this, &TF_Filtro::btAdicionarClick);
    connect(btAbre, &QPushButton::clicked, this, &TF_Filtro::btAbreClick);
    connect(btFecha, &QPushButton::clicked, this, &TF_Filtro::btFechaClick);
    connect(btAplicar, &QPushButton::clicked, this, &TF_Filtro::btAplicarClick);
    connect(btLimpar, &QPushButton::clicked, this, &TF_Filtro::btLimparClick);
    connect(btCancelar, &QPushButton::clicked, this, &TF_Filtro::btCancelarClick);
    connect(btSalvar, &QPushButton::clicked, this, &TF_Filtro::btSalvarClick);
    connect(btLocalizar, &QPushButton::clicked, this, &TF_Filtro::btLocalizarClick);
    // Because the model announces its resets, the handlers that add or remove rows do not call
    // Atualizar themselves.
    connect(FFiltro, &QAbstractItemModel::modelReset, this, &TF_Filtro::Atualizar);
    // Joined after setModel, which gives the view a new selection model; a connection made earlier
    // would belong to the old one.
    connect(tvFiltro->selectionModel(), &QItemSelectionModel::currentChanged, this, &TF_Filtro::LinhaSelecionada);
}

// Builds the page of saved filters: the list on the left and a read-only preview on the right,
// where the tree and the memo take turns as MostrarGravado decides.
void TF_Filtro::MontarPaginaSalvos(QWidget *pagina)
{
    grdFiltros = new QTableWidget(0, 4);
    grdFiltros->setHorizontalHeaderLabels({QString(), QStringLiteral("Filtro"), QString(), QString()});
    grdFiltros->horizontalHeader()->setSectionResizeMode(ffil_colNome, QHeaderView::Stretch);
    grdFiltros->verticalHeader()->hide();
    grdFiltros->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdFiltros->setSelectionMode(QAbstractItemView::SingleSelection);
    grdFiltros->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (const int coluna : {ffil_colCarregar, ffil_colExportar, ffil_colExcluir})
        grdFiltros->setColumnWidth(coluna, 32);
    tvGravado = new QTreeView;
    tvGravado->setModel(FGravado);
    // The preview cannot be changed, so the column that removes rows is hidden.
    tvGravado->setColumnHidden(TFiltroAtual::colRemover, true);
    tvGravado->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mmGravado = new QPlainTextEdit;
    mmGravado->setReadOnly(true);
    mmGravado->hide();
    auto *direita = new QWidget;
    auto *layoutDireita = new QVBoxLayout(direita);
    layoutDireita->setContentsMargins(0, 0, 0, 0);
    layoutDireita->addWidget(tvGravado);
    layoutDireita->addWidget(mmGravado);
    auto *divisao = new QSplitter;
    divisao->addWidget(grdFiltros);
    divisao->addWidget(direita);
    divisao->setStretchFactor(1, 1);

    btCriarCopia = ffil_Botao(QStringLiteral("C&riar cópia"), 2);
    btImportar = ffil_Botao(QStringLiteral("&Importar"), 31);
    btVoltar = ffil_Botao(QStringLiteral("&Voltar"), 44);
    auto *legendaCor = new QLabel;
    legendaCor->setFixedSize(14, 14);
    // The same grey as ffil_Antigo; change both together or the legend stops matching the list.
    legendaCor->setStyleSheet(QStringLiteral("background: rgb(212, 212, 212); border: 1px solid gray;"));
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(legendaCor);
    rodape->addWidget(new QLabel(QStringLiteral("Filtro Antigo")));
    rodape->addStretch();
    rodape->addWidget(btCriarCopia);
    rodape->addWidget(btImportar);
    rodape->addWidget(btVoltar);
    auto *layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(divisao);
    layout->addLayout(rodape);

    // The narrow columns act as buttons, while a single click on the name only selects. The file
    // name is asked here, outside ExportarFiltro, which receives an empty name when the clerk
    // cancels.
    connect(grdFiltros, &QTableWidget::cellClicked, this, [this](int linha, int coluna) {
        if (coluna == ffil_colCarregar)
            CarregarFiltro(linha);
        else if (coluna == ffil_colExportar)
            ExportarFiltro(linha, QFileDialog::getSaveFileName(this, QStringLiteral("Exportar Filtro"), Info.Modulo,
                                                               QStringLiteral("xml")));
        else if (coluna == ffil_colExcluir)
            ExcluirFiltro(linha);
    });
    connect(grdFiltros, &QTableWidget::cellDoubleClicked, this, [this](int linha, int) { CarregarFiltro(linha); });
    connect(grdFiltros, &QTableWidget::itemSelectionChanged, this, &TF_Filtro::MostrarGravado);
    connect(btCriarCopia, &QPushButton::clicked, this, &TF_Filtro::btCriarCopiaClick);
    connect(btImportar, &QPushButton::clicked, this, &TF_Filtro::btImportarClick);
    connect(btVoltar, &QPushButton::clicked, this, &TF_Filtro::btVoltarClick);
}

// ---- The field, its operator and its value

int TF_Filtro::CampoAtual() const
{
    // While the clerk types, the combo keeps its last index although the text no longer matches
    // it. With "Nome" chosen and "No" typed, the texts differ and the answer is 0, which stands
    // for no field.
    if (cbCampos->currentIndex() < 0 || cbCampos->currentText() != cbCampos->itemText(cbCampos->currentIndex()))
        return 0;
    return cbCampos->currentData().toInt();
}

// Runs when the field changes, when the view changes and after a condition is added, so it also
// serves to reset the value editors. It starts by hiding them all, since the field before may have
// been of another kind.
void TF_Filtro::CampoEscolhido()
{
    for (QWidget *editor : {static_cast<QWidget *>(edTexto), static_cast<QWidget *>(edNumero),
                            static_cast<QWidget *>(edData), static_cast<QWidget *>(rgOpcao),
                            static_cast<QWidget *>(cbTabela), static_cast<QWidget *>(cbLookUp), pnlLista})
        editor->hide();
    cbCondicao->clear();
    const TCampoFiltro campo = FConstrutor.GetCampo(CampoAtual());
    const TTipoValorFiltro tipo = FFiltro->Declaracoes().TipoValor(campo);
    const bool escolhido = campo.Numero != 0 && tipo != TTipoValorFiltro::Nenhum;
    // In the text view there are no rows to add to, so the button stays off whatever field is
    // chosen.
    btAdicionar->setEnabled(escolhido && !FVisaoTexto);
    cbCondicao->setEnabled(escolhido);
    if (!escolhido)
        return;
    // The position in this combo is the operator's number, passed on as it is to OperadorVazio,
    // OperadorLista and AdicionarCondicao. The order must stay that of Operadores: sorting or
    // skipping an entry would save another operator than the one read.
    for (const TOperadorFiltro &op : FFiltro->Declaracoes().Operadores(campo))
        cbCondicao->addItem(op.Legenda);
    switch (tipo) {
    case TTipoValorFiltro::Texto:
        edTexto->clear();
        // The line serves every text field, so the limit of the field before must be replaced even
        // when this one has none; 32767 is the line edit's own default.
        edTexto->setMaxLength(campo.Tamanho > 0 ? campo.Tamanho : 32767);
        edTexto->show();
        break;
    case TTipoValorFiltro::Numero:
        edNumero->setDecimals(std::max(0, campo.Decimais));
        // The decimals are set before the value, which the spin box rounds to them.
        edNumero->setValue(0);
        edNumero->show();
        break;
    case TTipoValorFiltro::Data:
        edData->setDate(QDate::currentDate());
        edData->show();
        break;
    case TTipoValorFiltro::Logico:
        rbSim->setChecked(true);
        rgOpcao->show();
        break;
    case TTipoValorFiltro::TabelaValores:
        cbTabela->clear();
        for (const TEntradaTabelaFiltro &entrada : FFiltro->Declaracoes().Tabela(campo.TabelaExterna))
            cbTabela->addItem(entrada.ValorApres);
        cbTabela->show();
        break;
    case TTipoValorFiltro::LookUp: {
        cbLookUp->clear();
        const TEntradaLookUpFiltro lookup = FFiltro->Declaracoes().LookUp(campo.TabelaExterna);
        // As in the tree's editor, filling the list opens a closed data set and moves its current
        // row. A field without a data set shows an empty list.
        if (lookup.Dados) {
            if (!lookup.Dados->Ativo())
                lookup.Dados->Abrir();
            for (int i = 0; i < lookup.Dados->Quantidade(); ++i) {
                lookup.Dados->IrPara(i);
                cbLookUp->addItem(lookup.Dados->Valor(lookup.CampoApres).toString());
            }
        }
        cbLookUp->show();
        break;
    }
    case TTipoValorFiltro::Nenhum:
        break;
    }
    cbCondicao->setCurrentIndex(0);
    // Called directly because index 0 became current when the first operator was added, so setting
    // it again fires no signal. It must also come after the editor is shown, since it may hide it
    // again in favour of the list.
    CondicaoEscolhida();
}

// The empty tests take no value; the list operators take a list.
void TF_Filtro::CondicaoEscolhida()
{
    const TCampoFiltro campo = FConstrutor.GetCampo(CampoAtual());
    const TTipoValorFiltro tipo = FFiltro->Declaracoes().TipoValor(campo);
    // With no operator in the combo the index is -1, and the two tests below receive it as it is.
    const int operador = cbCondicao->currentIndex();
    const bool vazio = OperadorVazio(tipo, operador);
    const bool lista = OperadorLista(tipo, operador);
    edTexto->setEnabled(!vazio);
    cbLookUp->setEnabled(!vazio);
    edData->setEnabled(!vazio);
    // For texts and numbers the list panel takes the place of the single editor; the other kinds
    // keep theirs.
    if (tipo == TTipoValorFiltro::Texto)
        edTexto->setVisible(!lista);
    if (tipo == TTipoValorFiltro::Numero)
        edNumero->setVisible(!lista);
    pnlLista->setVisible(lista);
    // Each choice of a list operator starts an empty list, so items gathered for another field or
    // operator are not carried into this condition.
    if (lista)
        lstItens->clear();
}

// Fills every part of the value from every editor, hidden ones included; the kind of the field and
// the operator tell the model which part counts.
TValorFiltro TF_Filtro::ValorDigitado() const
{
    const TCampoFiltro campo = FConstrutor.GetCampo(CampoAtual());
    TValorFiltro valor;
    QString texto = edTexto->text();
    // The case rule of the field applies to typed text alone: the texts of the table and lookup
    // lists replace it below, exactly as listed, so that they can be found again.
    if (campo.CharCase == QStringLiteral("ECUPPERCASE"))
        texto = texto.toUpper();
    else if (campo.CharCase == QStringLiteral("ECLOWERCASE"))
        texto = texto.toLower();
    valor.Texto = texto;
    if (cbTabela->isVisible() || FFiltro->Declaracoes().TipoValor(campo) == TTipoValorFiltro::TabelaValores)
        valor.Texto = cbTabela->currentText();
    if (FFiltro->Declaracoes().TipoValor(campo) == TTipoValorFiltro::LookUp)
        valor.Texto = cbLookUp->currentText();
    valor.Numero = edNumero->value();
    valor.Data = edData->date();
    // Anything other than a checked "Não" counts as yes.
    valor.Sim = !rbNao->isChecked();
    for (int i = 0; i < lstItens->count(); ++i)
        valor.Lista.append(lstItens->item(i)->text());
    return valor;
}

void TF_Filtro::AdicionarItem()
{
    const TTipoValorFiltro tipo = FFiltro->Declaracoes().TipoValor(FConstrutor.GetCampo(CampoAtual()));
    QString item;
    // A refused entry stays for the clerk to correct.
    if (!ExecutarAcao(
            this, [&] { item = ItemDaLista(edItem->text(), tipo == TTipoValorFiltro::Numero); },
            QStringLiteral("Filtro"), IDialogos::TIcone::Aviso))
        return;
    // A blank entry adds nothing, but the line is still cleared.
    if (!item.isEmpty())
        lstItens->addItem(item);
    edItem->clear();
}

// A pasted list is taken whole or, with an item refused, not at all.
void TF_Filtro::ColarItens()
{
    const TTipoValorFiltro tipo = FFiltro->Declaracoes().TipoValor(FConstrutor.GetCampo(CampoAtual()));
    // The whole text is converted before the first item is added, so an error in any item leaves
    // the list as it was.
    ExecutarAcao(
        this, [&] { lstItens->addItems(ItensDaLista(QApplication::clipboard()->text(), tipo == TTipoValorFiltro::Numero)); },
        QStringLiteral("Filtro"), IDialogos::TIcone::Aviso);
}

// ---- Rows

void TF_Filtro::btAdicionarClick()
{
    // Tested again here and not only through the button's state, because the add action needs a
    // row view and a real field.
    if (FVisaoTexto || CampoAtual() == 0)
        return;
    // If the model refuses the value, the clerk is told and the editors keep what was typed for
    // correction.
    if (!ExecutarAcao(
            this,
            [this] {
                FFiltro->AdicionarCondicao(CampoAtual(), cbCondicao->currentIndex(), ValorDigitado(), rbOU->isChecked());
            },
            QStringLiteral("Filtro"), IDialogos::TIcone::Aviso))
        return;
    // The field is kept and its editors are reset, so that another condition on the same field can
    // follow at once. The number is read first and the item is then found again by it.
    const int campo = CampoAtual();
    CampoEscolhido();
    cbCampos->setCurrentIndex(cbCampos->findData(campo));
    cbCampos->setFocus();
}

void TF_Filtro::btAbreClick()
{
    if (FVisaoTexto)
        return;
    // A parenthesis takes the same connection as a condition: "OU" when it is checked, otherwise
    // "E".
    FFiltro->AbrirParenteses(rbOU->isChecked());
}

void TF_Filtro::btFechaClick()
{
    if (FVisaoTexto)
        return;
    // Whether there is a parenthesis to close is decided in Atualizar, which enables the button by
    // PodeFechar.
    FFiltro->FecharParenteses();
}

// After every change of rows: the memos, the buttons and the tree.
void TF_Filtro::Atualizar()
{
    // A reset makes the tree forget which branches were open.
    tvFiltro->expandAll();
    // This replaces what an administrator wrote by hand, so manual SQL has to be the last step
    // before applying: the next change of rows makes the memo again.
    mmSQL->setPlainText(SQLAtual());
    btFecha->setEnabled(!FVisaoTexto && FFiltro->PodeFechar());
    btAbre->setEnabled(!FVisaoTexto);
    // With no rows there is no earlier expression to connect to.
    rbE->setEnabled(!FFiltro->Linhas().isEmpty());
    rbOU->setEnabled(!FFiltro->Linhas().isEmpty());
    mmSQLLinha->clear();
}

void TF_Filtro::LinhaSelecionada()
{
    // With no current row, or an index that leads to none, the memo is emptied.
    const TLinhaFiltro *linha = FFiltro->Linha(FFiltro->IdRegistroDe(tvFiltro->currentIndex()));
    mmSQLLinha->setPlainText(linha ? linha->LinhaSQL : QString());
}

void TF_Filtro::DefinirVisao(bool texto)
{
    // Set before the two calls below, which read it to decide the buttons and which SQL to show.
    FVisaoTexto = texto;
    tvFiltro->setVisible(!texto);
    mmApresentacao->setVisible(texto);
    CampoEscolhido();
    Atualizar();
}

// The SQL of the filter as the window knows it, from the rows or from the kept text. What is typed
// into the memo is not part of it; btAplicarClick compares the two to detect manual changes.
QString TF_Filtro::SQLAtual() const
{
    return FVisaoTexto ? FLinhaSQLTexto : FFiltro->LinhaSQL();
}

QString TF_Filtro::ApresentacaoAtual() const
{
    return FVisaoTexto ? mmApresentacao->toPlainText() : FFiltro->Apresentacao();
}

// The parentheses: in the rows, or in the text of a filter kept only as text.
bool TF_Filtro::Conferir()
{
    QStringList motivos;
    if (FVisaoTexto) {
        const QString sql = FLinhaSQLTexto;
        // The text can only be checked as text: an empty pair with two blanks inside, or unequal
        // counts. "((A = 1)" has two opening and one closing and is refused. The rows have their
        // own check, which may give several reasons.
        if (sql.contains(QStringLiteral("(  )"), Qt::CaseInsensitive) || sql.count(u'(') != sql.count(u')'))
            motivos.append(QStringLiteral("Excesso de parênteses e/ou parênteses '()' sem conteúdo."));
    } else {
        motivos = FFiltro->Conferir();
    }
    if (motivos.isEmpty())
        return true;
    Dialogos().Mensagem(ffil_TituloInvalido,
                        QStringLiteral("Não foi possível aplicar o filtro pelo(s) seguinte(s) motivo(s): \n")
                            + motivos.join(u'\n'),
                        IDialogos::TIcone::Erro);
    return false;
}

// Nothing reaches the composer until the parentheses have been checked, so a refused filter leaves
// its earlier one untouched and the window open.
void TF_Filtro::btAplicarClick()
{
    if (!Conferir())
        return;
    QString sql = SQLAtual();
    // An administrator may write the condition by hand; it goes in as one
    // condition, so that what the window adds around it still binds.
    const QString manual = mmSQL->toPlainText().trimmed();
    // Unchanged text goes on as it is. If the window made "A = 1" and the administrator wrote "A =
    // 1 OR B = 2", the result is "(A = 1 OR B = 2)"; an emptied memo gives no condition at all
    // rather than "()".
    if (Info.SysAdmin && manual != sql.trimmed())
        sql = manual.isEmpty() ? QString() : u'(' + manual + u')';
    if (FVisaoTexto)
        sql.replace(u'»', u'(').replace(u'«', u')');   // kept so by the filters saved as text
    FConstrutor.LinhaRetornoStr = FFiltro->LinhaSTR();
    FConstrutor.LinhaRetornoSQL = sql;
    // A filter kept as text gives up its packet. On the next opening the constructor then finds a
    // readable text without rows and comes back to the text view.
    FConstrutor.XMLFiltro = FVisaoTexto ? QString() : FFiltro->ParaXML();
    FConstrutor.LinhaApres = ApresentacaoAtual();
    FConstrutor.UltimaExp = FFiltro->UltimaExp();
    // Tells the composer's caller that the filter was applied; btCancelarClick sets 0.
    FConstrutor.AcaoBotao = 1;
    accept();
}

void TF_Filtro::btLimparClick()
{
    // Clears the window only: the composer keeps its filter until the empty one is applied.
    // Afterwards the window is in the row view, so conditions can be added again even if it held a
    // text.
    FFiltro->Limpar();
    FLinhaSQLTexto.clear();
    mmApresentacao->clear();
    DefinirVisao(false);
}

void TF_Filtro::btCancelarClick()
{
    // Puts back the values the composer kept from before. XMLFiltro needs no such step, since this
    // window writes it only when applying.
    FConstrutor.LinhaRetornoStr = FConstrutor.Old_LinhaRetornoStr;
    FConstrutor.LinhaRetornoSQL = FConstrutor.Old_LinhaRetornoSQL;
    FConstrutor.LinhaApres = FConstrutor.Old_LinhaApres;
    FConstrutor.UltimaExp = FConstrutor.Old_UltimaExp;
    FConstrutor.AcaoBotao = 0;
    reject();
}

// ---- Saved filters

void TF_Filtro::btSalvarClick()
{
    if (!Conferir())
        return;
    const QString titulo = QStringLiteral("Salvar Filtro");
    // In the row view both conditions speak of the rows; in the text view the rows are empty and
    // the text decides.
    if (FFiltro->Linhas().isEmpty() && ApresentacaoAtual().isEmpty()) {
        Dialogos().Mensagem(titulo, QStringLiteral("Não há nenhum filtro para ser salvo"), IDialogos::TIcone::Informacao);
        return;
    }
    QString nome;
    // Cancelling the question and giving a blank name end the same way, with the message and
    // nothing saved.
    if (!Dialogos().EntrarTexto(QStringLiteral("Insira o nome do Filtro para gravação"), QStringLiteral("Nome do Filtro"),
                                nome)
        || nome.trimmed().isEmpty()) {
        Dialogos().Mensagem(titulo, QStringLiteral("Nome do filtro não pode ser vazio."), IDialogos::TIcone::Erro);
        return;
    }
    TFiltroSalvo filtro;
    filtro.Modulo = Info.Modulo;
    filtro.NomeFiltro = nome;
    filtro.Usuario = Info.Codigo_Usuario;
    filtro.Tela = nomeFormUtil;
    // Taken from the rows or the kept text, so SQL written by hand in the memo is not saved with
    // the filter.
    filtro.LinhaSQL = SQLAtual();
    filtro.LinhaSTR = FFiltro->LinhaSTR();
    // One field serves both forms: the packet of the rows, or the plain text of a filter without
    // rows. MostrarGravado and CarregarFiltro use Antigo to know which one they are reading.
    filtro.LinhaApres = FVisaoTexto ? ApresentacaoAtual() : FFiltro->ParaXML();
    ExecutarAcao(this, [&] { FiltrosSalvos::Gravar(filtro); }, titulo);
}

void TF_Filtro::LerFiltros()
{
    // The grid's rows are positions in this list, so the list and the grid must be renewed
    // together; a filter inserted or removed in one alone would make the buttons act on another
    // filter.
    FSalvos = FiltrosSalvos::Listar(Info.Modulo, Info.Codigo_Usuario, nomeFormUtil);
    grdFiltros->clearContents();
    grdFiltros->setRowCount(int(FSalvos.size()));
    for (int i = 0; i < FSalvos.size(); ++i) {
        const QColor fundo = FSalvos[i].Antigo() ? ffil_Antigo : QColor(Qt::white);
        const QList<std::pair<int, QString>> celulas{{ffil_colCarregar, QStringLiteral("✔")},
                                                     {ffil_colNome, FSalvos[i].NomeFiltro},
                                                     {ffil_colExportar, QStringLiteral("⤓")},
                                                     {ffil_colExcluir, QStringLiteral("✖")}};
        for (const auto &[coluna, texto] : celulas) {
            auto *item = new QTableWidgetItem(texto);
            item->setBackground(fundo);
            item->setForeground(Qt::black);
            if (coluna != ffil_colNome)
                item->setTextAlignment(Qt::AlignCenter);
            item->setToolTip(coluna == ffil_colCarregar   ? QStringLiteral("Carregar o filtro")
                             : coluna == ffil_colExportar ? QStringLiteral("Exportar o filtro")
                             : coluna == ffil_colExcluir  ? QStringLiteral("Excluir o filtro")
                                                          : QString());
            grdFiltros->setItem(i, coluna, item);
        }
    }
    // The style sheet gives the selection its colour over the grey or white that each cell
    // carries.
    grdFiltros->setStyleSheet(QStringLiteral("QTableWidget::item:selected { background: %1; color: black; }")
                                  .arg(ffil_Selecionado.name()));
    if (!FSalvos.isEmpty())
        grdFiltros->selectRow(0);
    // Selecting the first row already shows its preview through the signal; this call covers the
    // empty list, where nothing is selected and the earlier preview must go.
    MostrarGravado();
}

// The selected saved filter: its rows, or the text of an old one.
void TF_Filtro::MostrarGravado()
{
    const int linha = grdFiltros->currentRow();
    const bool valida = linha >= 0 && linha < FSalvos.size();
    // An old filter with no text has nothing to show in the memo, so it goes through the rows like
    // the others.
    const bool antigo = valida && FSalvos[linha].Antigo() && !FSalvos[linha].LinhaApres.isEmpty();
    FGravado->Limpar();
    if (valida && !antigo) {
        // A packet that cannot be read is previewed as an empty tree, without a message; the
        // message comes if the clerk tries to load it.
        try {
            FGravado->CarregarXML(FSalvos[linha].LinhaApres);
        } catch (const EKoltErro &) {
            FGravado->Limpar();
        }
    }
    tvGravado->setVisible(!antigo);
    mmGravado->setVisible(antigo);
    mmGravado->setPlainText(antigo ? FSalvos[linha].LinhaApres : QString());
    tvGravado->expandAll();
}

void TF_Filtro::btLocalizarClick()
{
    // Read again on each visit, so a filter saved a moment ago is already listed.
    LerFiltros();
    pcPaginas->setCurrentIndex(1);
}

void TF_Filtro::btVoltarClick()
{
    pcPaginas->setCurrentIndex(0);
}

// A saved filter comes back through its rows only: they are checked
// against this window's fields and the SQL is made again from them. A
// filter kept only as text is taken as it stands, so only administrators
// may load one.
void TF_Filtro::CarregarFiltro(int linha)
{
    if (linha < 0 || linha >= FSalvos.size())
        return;
    // A copy, so the values used below do not depend on the list.
    const TFiltroSalvo filtro = FSalvos[linha];
    const QString titulo = QStringLiteral("Carregar Filtro");
    if (filtro.Antigo() && !filtro.LinhaApres.isEmpty()) {
        if (!Info.SysAdmin) {
            Dialogos().Mensagem(titulo, QStringLiteral("Filtro antigo: somente administradores podem carregá-lo."),
                                IDialogos::TIcone::Erro);
            return;
        }
        // The rows are emptied first, because the text view must not carry conditions from the
        // filter composed before.
        FFiltro->Limpar();
        FLinhaSQLTexto = filtro.LinhaSQL;
        FFiltro->DefinirLinhaSTR(filtro.LinhaSTR);
        const QString sql = filtro.LinhaSQL.trimmed();
        // The last but one character tells whether the expression stops just after an opening
        // parenthesis. "(A = 1)" has "1" there and gives "."; "(()" has "(" there and gives an
        // empty state. Text shorter than two characters gives ".".
        FFiltro->DefinirUltimaExp(sql.size() >= 2 && sql.at(sql.size() - 2) == u'(' ? QString() : QStringLiteral("."));
        mmApresentacao->setPlainText(filtro.LinhaApres);
        DefinirVisao(true);
    } else {
        // If the packet is refused, the clerk is told and stays on this page, and the text and
        // view of the current filter are not touched.
        if (!ExecutarAcao(this, [&] { FFiltro->CarregarXML(filtro.LinhaApres); }, titulo))
            return;
        // Set after the rows are loaded, so that the saved line is the one that stays.
        FFiltro->DefinirLinhaSTR(filtro.LinhaSTR);
        FLinhaSQLTexto.clear();
        mmApresentacao->setPlainText(FFiltro->Apresentacao());
        DefinirVisao(false);
    }
    pcPaginas->setCurrentIndex(0);
}

void TF_Filtro::ExportarFiltro(int linha, const QString &arquivoEscolhido)
{
    if (linha < 0 || linha >= FSalvos.size())
        return;
    const QString titulo = QStringLiteral("Exportar Filtro");
    // An empty name is what the file dialog returns when it is cancelled.
    if (arquivoEscolhido.isEmpty()) {
        Dialogos().Mensagem(titulo, QStringLiteral("É necessário a definir um arquivo para efetuar a exportação"),
                            IDialogos::TIcone::Aviso);
        return;
    }
    ExecutarAcao(this, [&] { FiltrosSalvos::Exportar(FSalvos[linha], arquivoEscolhido); }, titulo);
}

void TF_Filtro::ExcluirFiltro(int linha)
{
    if (linha < 0 || linha >= FSalvos.size())
        return;
    if (!Dialogos().Pergunta(QStringLiteral("Excluir Filtro"), QStringLiteral("Deseja excluir o filtro selecionado?")))
        return;
    // The filter's own user goes along with its key, both taken from the listed row.
    ExecutarAcao(
        this, [&] { FiltrosSalvos::Excluir(FSalvos[linha].Referencial, FSalvos[linha].Usuario); },
        QStringLiteral("Excluir Filtro"));
    // Read again even when the deletion failed, so the list shows what the database holds.
    LerFiltros();
}

void TF_Filtro::btCriarCopiaClick()
{
    const QString titulo = QStringLiteral("Criar Cópia");
    const int linha = grdFiltros->currentRow();
    // After the list is emptied the grid may have no current row, and the index is tested before
    // FSalvos is used.
    if (FSalvos.isEmpty() || linha < 0 || linha >= FSalvos.size()) {
        Dialogos().Mensagem(titulo, QStringLiteral("Selecione um filtro para criar cópia para outro usuário!"),
                            IDialogos::TIcone::Aviso);
        return;
    }
    if (!Dialogos().Pergunta(titulo,
                             QStringLiteral("Deseja realmente criar uma cópia do filtro selecionado para outros usuários?")))
        return;
    // Opening the users, choosing them and copying run as one action, so an error in any of the
    // three reaches the clerk under the same title.
    ExecutarAcao(this, [&] {
        TConjuntoDados candidatos;
        FiltrosSalvos::AbrirUsuariosParaCopia(candidatos, Info.Modulo, Info.Codigo_Usuario);
        const QVariant escolhidos
            = TfrmPadraoSelecao::SelecionarRegistros(QStringLiteral("Selecione usuários"), QStringLiteral("ID_USUARIO"),
                                                     candidatos);
        // A null answer means the selection was given up; the action then ends normally and copies
        // nothing.
        if (escolhidos.isNull())
            return;
        QList<int> usuarios;
        for (const QVariant &usuario : escolhidos.toList())
            usuarios.append(usuario.toInt());
        FiltrosSalvos::CopiarParaUsuarios(FSalvos[linha].Referencial, Info.Codigo_Usuario, usuarios);
    }, titulo);
}

void TF_Filtro::btImportarClick()
{
    const QString titulo = QStringLiteral("Importar Filtro");
    const QString arquivo
        = QFileDialog::getOpenFileName(this, titulo, FPastaImportacao, QStringLiteral("xml (*.xml)"));
    if (arquivo.isEmpty()) {
        Dialogos().Mensagem(titulo, QStringLiteral("É necessario a escolha de um arquivo para importar."),
                            IDialogos::TIcone::Erro);
        return;
    }
    // Remembered before the import runs, so the next one opens in the same folder even if this
    // file fails.
    FPastaImportacao = QFileInfo(arquivo).absolutePath();
    ExecutarAcao(this, [&] {
        const FiltrosSalvos::TResultadoImportacao resultado = FiltrosSalvos::Importar(arquivo, Info.Codigo_Usuario);
        // One message for each refused filter: with two refused in the file, the clerk sees it
        // twice. The others are already imported by then.
        for (int i = 0; i < resultado.Recusados; ++i)
            Dialogos().Mensagem(titulo, QStringLiteral("Dados do Filtro Modificados."), IDialogos::TIcone::Erro);
    }, titulo);
    LerFiltros();
}

// ---- The composer's dialog

void TF_Filtro::Compor(TConstrutorDeFiltro &construtor)
{
    // The window lives only for this call and takes the active window as parent, which keeps it in
    // front of the one that asked for the filter.
    TF_Filtro dialogo(construtor, QApplication::activeWindow());
    dialogo.exec();
    // Applying and cancelling write the filter into the composer before exec returns; the limit is
    // the one value read from the window afterwards, whichever way it was closed.
    construtor.Limite = dialogo.spLimite->value();
}
