/*
 * Edits one RTF document in a dialog and hands the result back only when the dialog closes. The
 * class operations at the end create the window, call Iniciar, load the text and run it modally;
 * the editing ones then copy the RTF to the caller's stream if Salvo is true. Salvo starts true
 * and is settled by PodeFechar, which reject consults before closing. Fields and models are
 * offered in two tool windows, by double click, Enter or drag, and both the models menu and the
 * models list are filled by ListarModelos.
 */
#include "frmEditor.h"

#include "Configuracao.h"

#include "AcaoJanela.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "ConversaoPeticao.h"
#include "Dialogos.h"
#include "EditorPaginado.h"
#include "Excecoes.h"
#include "FuncoesArquivos.h"
#include "Info.h"
#include "MesclagemPeticao.h"
#include "ModelosDocumento.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDrag>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

const QString fedt_TextoIncompleto =
    QStringLiteral("Há campos incompletos (Sem abrir ou fechar corretamente com a tag [[]])");

// A list of a tool window: a double click, Enter or a drag hands over the
// text of its item.
class fedt_Lista : public QListWidget
{
public:
    // escolher receives the item's value on a double click or Enter. arrastar builds the drag data
    // from that same value, so the creator of each list decides what a drop means.
    fedt_Lista(QWidget *pai, std::function<void(const QString &)> escolher, std::function<QMimeData *(const QString &)> arrastar)
        : QListWidget(pai)
        , FEscolher(std::move(escolher))
        , FArrastar(std::move(arrastar))
    {
        setDragEnabled(true);
        setDragDropMode(QAbstractItemView::DragOnly);
        connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) { Escolher(item); });
    }

protected:
    void keyPressEvent(QKeyEvent *evento) override
    {
        // Both Enter keys count, the main one and the keypad's. The key is consumed here, so it
        // does not travel on to the dialog around the list. currentItem() may be null, which
        // Escolher ignores.
        if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
            Escolher(currentItem());
            return;
        }
        QListWidget::keyPressEvent(evento);
    }
    // Qt calls this when a drag starts, with the selected items; null means no drag. The returned
    // object belongs to the drag from then on, so FArrastar has to make a new one each time.
    QMimeData *mimeData(const QList<QListWidgetItem *> &itens) const override
    {
        return itens.isEmpty() ? nullptr : FArrastar(Valor(itens.first()));
    }

private:
    // The value can differ from the text on screen: the models list stores the description under
    // UserRole and shows TextoExibido(), while the field list stores nothing there and uses its
    // text.
    static QString Valor(const QListWidgetItem *item)
    {
        const QVariant dado = item->data(Qt::UserRole);
        return dado.isValid() ? dado.toString() : item->text();
    }
    void Escolher(QListWidgetItem *item)
    {
        if (item)
            FEscolher(Valor(item));
    }

    std::function<void(const QString &)> FEscolher;
    std::function<QMimeData *(const QString &)> FArrastar;
};

} // namespace

TfrmEditor::TfrmEditor(QWidget *pai)
    : QDialog(pai)
{
    setObjectName(QStringLiteral("frmEditor"));
    setWindowTitle(QStringLiteral("Editor"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    Editor = new TEditorPaginado(this);
    Editor->setObjectName(QStringLiteral("Editor"));
    // The editor's page: A4 portrait, margins of 760 twips, header and
    // footer 254 twips from the edge.
    TPaginaRica pagina;
    // 760 twips are 760 / 1440 inch, about 13.4 mm, and 254 twips are about 4.5 mm. CarregarRTF
    // and CarregarModelo put the page in use back after loading, so the margins of a loaded RTF do
    // not replace these.
    pagina.MargemEsquerda = pagina.MargemDireita = pagina.MargemSuperior = pagina.MargemInferior = 760;
    pagina.DistanciaCabecalho = pagina.DistanciaRodape = 254;
    Editor->DefinirPagina(pagina);
    MontarMenus();
    MontarStatus();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(Menu);
    layout->addWidget(Editor);
    layout->addWidget(Status);
    resize(980, 720);
    connect(Editor, &TEditorPaginado::Mudou, this, &TfrmEditor::AtualizarStatus);
    connect(Editor, &TEditorPaginado::ModeloSolto, this, [this](const QString &descricao) {
        ExecutarAcao(this, [&] { CarregarModelo(descricao); });
    });
    AtualizarStatus();
}

// Deleted here, while the members still exist: the destroyed handler set in MostrarModelos writes
// lstModelos. Left to Qt's parent and child cleanup, the windows would go in the QWidget
// destructor, when the members of this class are already gone. For a window that was never opened
// the pointer is null and delete does nothing.
TfrmEditor::~TfrmEditor()
{
    // The auxiliary windows close with the editor.
    delete FormCustomizar.data();
    delete FormModelos.data();
}

// Built anew on each call from the current TipoDocumento, so Iniciar has to set the type before
// models are listed or loaded.
TModelosDocumento TfrmEditor::Modelos() const
{
    return TModelosDocumento(AliasPadrao, Info.Modulo, TipoDocumento);
}

void TfrmEditor::MontarMenus()
{
    Menu = new QMenuBar(this);
    Menu->setObjectName(QStringLiteral("Menu"));
    // acao is copied into the connection, so it outlives this method. The commands thus run
    // through ExecutarAcao, with the editor as their window.
    auto item = [this](QMenu *menu, const QString &texto, const QKeySequence &atalho, const std::function<void()> &acao) {
        QAction *a = menu->addAction(texto);
        if (!atalho.isEmpty())
            a->setShortcut(atalho);
        connect(a, &QAction::triggered, this, [this, acao] { ExecutarAcao(this, acao); });
        return a;
    };

    QMenu *arquivo = Menu->addMenu(QStringLiteral("Arquivo"));
    actSalvar = item(arquivo, QStringLiteral("&Salvar"), QKeySequence(QStringLiteral("Ctrl+S")), [this] { Salvar(); });
    item(arquivo, QStringLiteral("Salvar como..."), {}, [this] { SalvarComo(); });
    arquivo->addSeparator();
    item(arquivo, QStringLiteral("&Imprimir"), QKeySequence(QStringLiteral("Ctrl+P")), [this] { Editor->Imprimir(); });
    item(arquivo, QStringLiteral("&Visualizar impressão..."), {}, [this] { Editor->VisualizarImpressao(); });
    arquivo->addSeparator();
    actLimpar = item(arquivo, QStringLiteral("&Limpar"), QKeySequence(QStringLiteral("Ctrl+L")), [this] { Limpar(); });
    actValidar = item(arquivo, QStringLiteral("Validar"), QKeySequence(QStringLiteral("Ctrl+Alt+V")), [this] { Validar(); });
    arquivo->addSeparator();
    item(arquivo, QStringLiteral("Sai&r"), QKeySequence(QStringLiteral("Alt+F4")), [this] { close(); });

    QMenu *editar = Menu->addMenu(QStringLiteral("Editar"));
    item(editar, QStringLiteral("Desfa&zer"), QKeySequence(QStringLiteral("Ctrl+Z")), [this] { Editor->Desfazer(); });
    item(editar, QStringLiteral("Re&fazer"), QKeySequence(QStringLiteral("Ctrl+Y")), [this] { Editor->Refazer(); });
    editar->addSeparator();
    item(editar, QStringLiteral("&Recortar"), QKeySequence(QStringLiteral("Ctrl+X")), [this] { Editor->Recortar(); });
    item(editar, QStringLiteral("&Copiar"), QKeySequence(QStringLiteral("Ctrl+C")), [this] { Editor->Copiar(); });
    item(editar, QStringLiteral("Co&lar"), QKeySequence(QStringLiteral("Ctrl+V")), [this] { Editor->Colar(); });

    mnuInserir = Menu->addMenu(QStringLiteral("Inserir"));
    item(mnuInserir, QStringLiteral("Sím&bolo"), {}, [this] { Editor->Simbolo(); });
    item(mnuInserir, QStringLiteral("&Tabela"), {}, [this] { Editor->Tabela(); });
    item(mnuInserir, QStringLiteral("Cabeçalho / Rodapé"), {}, [this] { Editor->CabecalhoRodape(); });
    QMenu *numeros = mnuInserir->addMenu(QStringLiteral("Números"));
    item(numeros, QStringLiteral("Página"), {}, [this] { Editor->InserirCampoPagina(TCampoPagina::Pagina); });
    item(numeros, QStringLiteral("Página Posterior"), {}, [this] { Editor->InserirCampoPagina(TCampoPagina::ProximaPagina); });
    item(numeros, QStringLiteral("Página Anterior"), {}, [this] { Editor->InserirCampoPagina(TCampoPagina::PaginaAnterior); });
    item(numeros, QStringLiteral("Número de Páginas"), {}, [this] { Editor->InserirCampoPagina(TCampoPagina::TotalPaginas); });
    QMenu *cliente = mnuInserir->addMenu(QStringLiteral("Informações do cliente"));
    // These texts are both the captions and the keys that InserirInformacaoCliente compares, so a
    // caption changed here alone would insert nothing. fromUtf8 keeps the accents of names such as
    // "Endereço".
    for (const char *nome : {"Nome", "Endereço", "Município", "Telefone", "Fax", "E-Mail"}) {
        const QString texto = QString::fromUtf8(nome);
        item(cliente, texto, {}, [this, texto] { InserirInformacaoCliente(texto); });
    }
    QMenu *site = cliente->addMenu(QStringLiteral("Site"));
    item(site, QStringLiteral("Como Link"), {}, [this] { InserirInformacaoCliente(QStringLiteral("Site como link")); });
    item(site, QStringLiteral("Como Texto"), {}, [this] { InserirInformacaoCliente(QStringLiteral("Site como texto")); });
    for (const char *nome : {"Slogan", "Logotipo", "CNPJ"}) {
        const QString texto = QString::fromUtf8(nome);
        item(cliente, texto, {}, [this, texto] { InserirInformacaoCliente(texto); });
    }
    QMenu *data = mnuInserir->addMenu(QStringLiteral("&Data"));
    // The date goes in as a marker in the text, not as today's date.
    item(data, QStringLiteral("Data Padrão"), {}, [this] { Editor->InserirTexto(QStringLiteral("<<DATA>>")); });
    item(data, QStringLiteral("Data por Extenso"), {}, [this] { Editor->InserirTexto(QStringLiteral("<<DATA_EXTENSO>>")); });
    item(mnuInserir, QStringLiteral("Imagem"), {}, [this] { InserirImagem(); });
    item(mnuInserir, QStringLiteral("Parâmetro"), {}, [this] { InserirParametro(); });
    actCamposCadastro = item(mnuInserir, QStringLiteral("Campos do cadastro"), {}, [this] { MostrarCampos(); });

    QMenu *formatar = Menu->addMenu(QStringLiteral("Formatar"));
    item(formatar, QStringLiteral("Fonte"), {}, [this] { Editor->Fonte(); });
    item(formatar, QStringLiteral("Parágrafo"), {}, [this] { Editor->Paragrafo(); });
    item(formatar, QStringLiteral("Bordas"), {}, [this] { Editor->Bordas(); });
    item(formatar, QStringLiteral("Tabulação"), {}, [this] { Editor->Tabulacao(); });
    item(formatar, QStringLiteral("Marcadores"), {}, [this] { Editor->Marcadores(); });
    item(formatar, QStringLiteral("Layout de página"), {}, [this] { Editor->LayoutPagina(); });

    // Left empty here: the entries depend on the document type and on read-only mode, which are
    // settled by the time Iniciar calls ListarModelos.
    mnuModelos = Menu->addMenu(QStringLiteral("Modelos"));
    mnuModelos->setObjectName(QStringLiteral("mnuModelos"));
}

void TfrmEditor::MontarStatus()
{
    Status = new QStatusBar(this);
    Status->setObjectName(QStringLiteral("Status"));
    lblPagina = new QLabel(this);
    lblPagina->setObjectName(QStringLiteral("lblPagina"));
    lblPosicao = new QLabel(this);
    lblPosicao->setObjectName(QStringLiteral("lblPosicao"));
    lblModificado = new QLabel(this);
    lblModificado->setObjectName(QStringLiteral("lblModificado"));
    lblModificado->setMinimumWidth(80);
    Status->addWidget(lblPagina);
    Status->addWidget(lblPosicao);
    Status->addWidget(lblModificado);
    Status->setSizeGripEnabled(true);
}

void TfrmEditor::AtualizarStatus()
{
    lblPagina->setText(QStringLiteral("Página %1 de %2").arg(Editor->PaginaAtual()).arg(Editor->QuantidadePaginas()));
    lblPosicao->setText(QStringLiteral("Linha %1 - Coluna %2").arg(Editor->Linha()).arg(Editor->Coluna()));
    lblModificado->setText(Editor->Modificado() ? QStringLiteral("Modificado") : QString());
}

// ---- Starting

void TfrmEditor::Iniciar(int tipoDocumento, TConjuntoDados *dados, bool novo)
{
    TipoDocumento = tipoDocumento;
    qryModelo = dados;
    // Without a dataset there are no fields to offer, so the command disappears. A dataset handed
    // over closed is opened just below, and the editor does not close it again.
    actCamposCadastro->setVisible(dados != nullptr);
    if (dados && !dados->Ativo())
        dados->Abrir();
    // Closing without a change leaves this true, so an untouched document is still handed back as
    // accepted; PodeFechar changes it only for a modified or an empty one.
    Salvo = true;
    if (novo) {
        // The default model is for new documents only. It goes in through CarregarRTF, which
        // leaves the document unmodified, so closing at once does not ask about saving. With no
        // default, the editor stays blank.
        const QByteArray padrao = Modelos().DocumentoPadrao();
        if (!padrao.isEmpty())
            CarregarRTF(padrao);
    }
    ListarModelos();
}

void TfrmEditor::CarregarRTF(const QByteArray &rtf)
{
    // The page in use is put back after loading, in case the RTF brings its own. The modified mark
    // is cleared last, so that neither the load nor DefinirPagina counts as an edit.
    const TPaginaRica pagina = Editor->Documento().Pagina;
    Editor->CarregarRTF(rtf);
    Editor->DefinirPagina(pagina);
    Editor->DefinirModificado(false);
    AtualizarStatus();
}

QByteArray TfrmEditor::RTF() const
{
    return Editor->RTF();
}

// ---- File commands

void TfrmEditor::Salvar()
{
    // Nothing is written here: the text is marked as accepted and goes to the caller's stream
    // after the window closes. A later edit makes the document modified again, and PodeFechar then
    // asks.
    Salvo = true;
    Editor->DefinirModificado(false);
}

void TfrmEditor::SalvarComo()
{
    const QString arquivo = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar como"), PastaDadosPrograma(),
                                                         QStringLiteral("Documentos RTF (*.rtf)"));
    if (arquivo.isEmpty())
        return;
    // Salvar comes after the writing, so if that throws the document keeps its modified state.
    // Once the file is written, the text also counts as accepted for the caller.
    GravarArquivoInteiro(arquivo, RTF());
    Salvar();
}

void TfrmEditor::Limpar()
{
    Editor->Limpar();
    // Clearing counts as an edit, so closing asks about saving; a document left empty is still
    // reported as not saved by PodeFechar.
    Editor->DefinirModificado(true);
}

void TfrmEditor::Validar()
{
    // This only reports the result. PodeFechar makes its own test with CamposFechados, and that
    // one does block closing.
    if (CamposEParametrosFechados(Editor->Texto()))
        Dialogos().Mensagem(QStringLiteral("Validar"), QStringLiteral("Documento validado com sucesso!"),
                            IDialogos::TIcone::Informacao);
    else
        Dialogos().Mensagem(QStringLiteral("Validar"),
                            QStringLiteral("Documento inconsistente.\r\nHá campos incompletos (Sem abrir ou fechar "
                                           "corretamente com a tag [[]] ou <[]>"),
                            IDialogos::TIcone::Aviso);
}

// ---- Inserting

void TfrmEditor::InserirCampo(const QString &campo)
{
    // NOME becomes "[[NOME]]". The drag in MostrarCampos builds the same text by itself, so the
    // two must change together.
    Editor->InserirTexto(QStringLiteral("[[%1]]").arg(campo));
}

void TfrmEditor::InserirParametro()
{
    QString nome;
    // Cancelling and a blank name both insert nothing. " Prazo " is trimmed and becomes
    // "<[Prazo]>".
    if (!Dialogos().EntrarTexto(QStringLiteral("Parâmetro"), QStringLiteral("Informe o nome do parâmetro"), nome) ||
        nome.trimmed().isEmpty())
        return;
    Editor->InserirTexto(QStringLiteral("<[%1]>").arg(nome.trimmed()));
}

void TfrmEditor::InserirImagem()
{
    const QString arquivo = QFileDialog::getOpenFileName(this, QStringLiteral("Imagem"), QString(),
                                                         QStringLiteral("Arquivos Suportados (*.BMP *.JPG *.WMF *.bmp *.jpg *.wmf)"));
    if (!arquivo.isEmpty())
        Editor->InserirImagemArquivo(arquivo);
}

void TfrmEditor::InserirInformacaoCliente(const QString &item)
{
    const TCliente &cliente = Info.Cliente;
    if (item == QLatin1String("Nome"))
        Editor->InserirTexto(cliente.ClienteExtenso);
    else if (item == QLatin1String("Endereço")) {
        // The address is queried each time, unlike the other items, which come from Info.Cliente.
        // Only the first row is used, and without a row nothing is inserted.
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("select ENDERECO from UVE_CLIENTES"));
        consulta.Executar();
        if (consulta.Proximo())
            Editor->InserirTexto(TextoDoCampo(consulta.Valor(0)));
    } else if (item == QLatin1String("Município"))
        Editor->InserirTexto(cliente.Municipio);
    else if (item == QLatin1String("Telefone"))
        Editor->InserirTexto(cliente.Telefone);
    else if (item == QLatin1String("Fax"))
        Editor->InserirTexto(cliente.Fax);
    else if (item == QLatin1String("E-Mail"))
        Editor->InserirLink(cliente.Email, QStringLiteral("mailto:") + cliente.Email);
    else if (item == QLatin1String("Site como link"))
        Editor->InserirLink(cliente.ClienteExtenso, cliente.Site);
    else if (item == QLatin1String("Site como texto"))
        Editor->InserirTexto(cliente.Site);
    else if (item == QLatin1String("Slogan"))
        Editor->InserirTexto(cliente.Slogan);
    else if (item == QLatin1String("Logotipo")) {
        if (!cliente.Logotipo.isEmpty())
            Editor->InserirImagem(cliente.Logotipo);
    } else if (item == QLatin1String("CNPJ"))
        Editor->InserirTexto(cliente.CNPJ);
}

QDialog *TfrmEditor::JanelaFerramenta(const QString &titulo, int largura, int altura)
{
    // The editor is the parent, which lets these windows stay usable while it runs modally. They
    // are returned without being shown, with a layout ready because the callers add their list to
    // it.
    auto *janela = new QDialog(this, Qt::Tool | Qt::WindowStaysOnTopHint);
    janela->setWindowTitle(titulo);
    janela->setModal(false);
    janela->resize(largura, altura);
    // At the editor's lower right corner.
    const QRect area = frameGeometry();
    // With the editor's right edge at 1000 and its bottom at 800, a window of 150 by 200 goes to
    // 826, 552.
    janela->move(area.right() - largura - 24, area.bottom() - altura - 48);
    auto *layout = new QVBoxLayout(janela);
    layout->setContentsMargins(2, 2, 2, 2);
    return janela;
}

void TfrmEditor::MostrarCampos()
{
    if (!qryModelo)
        return;
    // The window is built once and closing it only hides it, so a second call shows it again with
    // the same list. The field names are therefore those the dataset had at the first opening.
    if (!FormCustomizar) {
        FormCustomizar = JanelaFerramenta(QStringLiteral("Campos"), 150, 200);
        FormCustomizar->setObjectName(QStringLiteral("FormCustomizar"));
        lstCampos = new fedt_Lista(
            FormCustomizar, [this](const QString &campo) { ExecutarAcao(this, [&] { InserirCampo(campo); }); },
            [](const QString &campo) {
                auto *dados = new QMimeData;
                dados->setText(QStringLiteral("[[%1]]").arg(campo));
                return dados;
            });
        lstCampos->setObjectName(QStringLiteral("lstCampos"));
        for (const TCampo &campo : qryModelo->Campos())
            lstCampos->addItem(campo.Nome);
        FormCustomizar->layout()->addWidget(lstCampos);
    }
    FormCustomizar->show();
    FormCustomizar->raise();
}

// ---- Models

void TfrmEditor::ListarModelos()
{
    // Runs again after models are added, removed or made the default, so the menu and the list are
    // emptied before being filled. Read-only mode stops right after this clearing, which is why
    // Visualizar sets its flag before Iniciar.
    mnuModelos->clear();
    if (FSomenteLeitura)
        return;
    auto item = [this](QMenu *menu, const QString &texto, const QKeySequence &atalho, const std::function<void()> &acao) {
        QAction *a = menu->addAction(texto);
        if (!atalho.isEmpty())
            a->setShortcut(atalho);
        connect(a, &QAction::triggered, this, [this, acao] { ExecutarAcao(this, acao); });
        return a;
    };
    const bool emMenu = ExibirModelosEmMenu();
    QMenu *opcoes = mnuModelos->addMenu(QStringLiteral("Opções"));
    item(opcoes, QStringLiteral("Salvar como novo modelo"), QKeySequence(QStringLiteral("Ctrl+N")), [this] { SalvarNovoModelo(); });
    item(opcoes, QStringLiteral("Salvar como modelo existente"), QKeySequence(QStringLiteral("Ctrl+M")),
         [this] { SalvarModeloExistente(); });
    item(opcoes, QStringLiteral("Excluir modelo"), QKeySequence(QStringLiteral("Ctrl+U")), [this] { ExcluirModelo(); });
    item(opcoes, QStringLiteral("Tornar padrão"), {}, [this] { TornarPadrao(); });
    item(opcoes, QStringLiteral("Remover padrão"), {}, [this] { RemoverPadrao(); });
    item(opcoes, emMenu ? QStringLiteral("Exibir Separado") : QStringLiteral("Exibir em Menus"), {},
         [this] { AlternarExibicaoModelos(); });
    item(mnuModelos, QStringLiteral("Exibir"), {}, [this] { MostrarModelos(); });
    const QList<TModeloDocumento> modelos = Modelos().Listar();
    if (emMenu) {
        if (!modelos.isEmpty())
            mnuModelos->addSeparator();
        for (const TModeloDocumento &modelo : modelos) {
            const QString descricao = modelo.Descricao;
            item(mnuModelos, modelo.TextoExibido(), {}, [this, descricao] { CarregarModelo(descricao); });
        }
    }
    if (lstModelos) {
        lstModelos->clear();
        for (const TModeloDocumento &modelo : modelos) {
            auto *linha = new QListWidgetItem(modelo.TextoExibido(), lstModelos);
            linha->setData(Qt::UserRole, modelo.Descricao);
            if (modelo.Padrao)
                linha->setBackground(QColor(211, 211, 211));
        }
    }
}

void TfrmEditor::MostrarModelos()
{
    if (!FormModelos) {
        FormModelos = JanelaFerramenta(QStringLiteral("Modelos"), 250, 400);
        FormModelos->setObjectName(QStringLiteral("FormModelos"));
        lstModelos = new fedt_Lista(
            FormModelos, [this](const QString &descricao) { ExecutarAcao(this, [&] { CarregarModelo(descricao); }); },
            [](const QString &descricao) {
                auto *dados = new QMimeData;
                // A type of its own, unlike the plain text of the field list, lets the editor tell
                // a model that replaces the document from text to insert.
                dados->setData(TEditorPaginado::TipoModelo, descricao.toUtf8());
                return dados;
            });
        lstModelos->setObjectName(QStringLiteral("lstModelos"));
        FormModelos->layout()->addWidget(lstModelos);
        // Deleting the window also deletes the list inside it. The pointer is cleared here so that
        // the next ListarModelos does not write to a list that is gone.
        connect(FormModelos, &QObject::destroyed, this, [this] { lstModelos = nullptr; });
        ListarModelos();
    }
    FormModelos->show();
    FormModelos->raise();
}

void TfrmEditor::CarregarModelo(const QString &descricao)
{
    NomeModelo = descricao;
    const TPaginaRica pagina = Editor->Documento().Pagina;
    Editor->CarregarRTF(Modelos().Documento(descricao));
    Editor->DefinirPagina(pagina);
    // Loading a model replaces the text: a change to accept.
    Editor->DefinirModificado(true);
}

// An empty result means stop, whether there are no models or the user cancelled; the callers test
// for it before asking their own question. A single model is returned without a choice, so the
// confirmation that follows is the only chance to refuse it.
QString TfrmEditor::EscolherModelo()
{
    const QList<TModeloDocumento> modelos = Modelos().Listar();
    if (modelos.isEmpty()) {
        Dialogos().Mensagem(QStringLiteral("Selecionar Modelos"), QStringLiteral("Não há modelos para selecionar!"),
                            IDialogos::TIcone::Aviso);
        return QString();
    }
    if (modelos.size() == 1)
        return modelos.first().Descricao;
    QStringList itens;
    for (const TModeloDocumento &modelo : modelos)
        itens << modelo.Descricao;
    const int escolhido = Dialogos().Escolher(QStringLiteral("Selecionar Modelo"), QStringLiteral("Selecione o modelo:"), itens);
    return escolhido < 0 ? QString() : itens.at(escolhido);
}

void TfrmEditor::SalvarNovoModelo()
{
    if (!Dialogos().Pergunta(QStringLiteral("Novo Modelo"),
                             QStringLiteral("Deseja realmente salvar o conteúdo atual como um novo modelo?")))
        return;
    QString nome;
    if (!Dialogos().EntrarTexto(QStringLiteral("Novo Modelo"), QStringLiteral("Nome do modelo: "), nome))
        return;
    if (nome.trimmed().isEmpty())
        throw ERecusa(QStringLiteral("Novo Modelo"), QStringLiteral("Nome não informado!"));
    NomeModelo = Modelos().SalvarNovo(nome, RTF());
    ListarModelos();
}

void TfrmEditor::SalvarModeloExistente()
{
    const QString descricao = EscolherModelo();
    if (descricao.isEmpty() ||
        !Dialogos().Pergunta(QStringLiteral("Modelo"), QStringLiteral("Essa opção sobrescreverá o conteúdo do modelo %1!\r\n"
                                                                      "Deseja realmente continuar?")
                                                           .arg(descricao)))
        return;
    // The menu and the list are not rebuilt here: the model's contents change but its description
    // does not.
    Modelos().SalvarExistente(descricao, RTF());
}

void TfrmEditor::ExcluirModelo()
{
    const QString descricao = EscolherModelo();
    if (descricao.isEmpty() ||
        !Dialogos().Pergunta(QStringLiteral("Modelo"), QStringLiteral("Deseja realmente excluir o modelo %1?").arg(descricao)))
        return;
    Modelos().Excluir(descricao);
    ListarModelos();
}

void TfrmEditor::TornarPadrao()
{
    const QString descricao = EscolherModelo();
    if (descricao.isEmpty() ||
        !Dialogos().Pergunta(QStringLiteral("Modelo"), QStringLiteral("Essa opção tornará o modelo %1 o padrão sempre a ser "
                                                                      "carregado.\r\nDeseja realmente continuar?")
                                                           .arg(descricao)))
        return;
    Modelos().TornarPadrao(descricao);
    ListarModelos();
}

void TfrmEditor::RemoverPadrao()
{
    if (!Dialogos().Pergunta(QStringLiteral("Remover Padrão"),
                             QStringLiteral("Deseja realmente remover o layout definido como padrão?")))
        return;
    Modelos().RemoverPadrao();
    ListarModelos();
}

void TfrmEditor::AlternarExibicaoModelos()
{
    GravarExibirModelosEmMenu(!ExibirModelosEmMenu());
    // Deleted before ListarModelos, so the destroyed handler has already cleared lstModelos and
    // only the menu is rebuilt. FormModelos becomes null with it, and MostrarModelos creates the
    // window again when asked.
    if (FormModelos)
        delete FormModelos.data();
    ListarModelos();
}

// ---- Closing

bool TfrmEditor::PodeFechar()
{
    // A viewer has nothing to save, so fields left open in the text do not hold it.
    if (FSomenteLeitura)
        return true;
    const QString texto = Editor->Texto();
    // Comes before the save question: text that fails this test keeps the window open even when
    // nothing was changed in it.
    if (!CamposFechados(texto)) {
        Dialogos().Mensagem(QStringLiteral("Salvar"), QStringLiteral("Layout inconsistente.\r\n") + fedt_TextoIncompleto,
                            IDialogos::TIcone::Aviso);
        return false;
    }
    // The answer decides Salvo only for a modified document; otherwise Salvo keeps its value, true
    // since Iniciar. An empty document then forces false, so even an answer of yes does not hand
    // back blank text.
    if (Editor->Modificado()) {
        Salvo = Dialogos().PerguntaPadraoNao(QStringLiteral("Salvar"),
                                             QStringLiteral("Deseja salvar o conteúdo definido?"));
    }
    if (Editor->Vazio())
        Salvo = false;
    return true;
}

// Qt calls this for Escape and, through QDialog's close handling, for close() and the window's
// close button, so the check here covers them all.
void TfrmEditor::reject()
{
    if (PodeFechar())
        QDialog::reject();
}

// ---- Class operations

bool TfrmEditor::NovoRTF(int tipoDocumento, QByteArray &stream, TConjuntoDados *dados)
{
    TfrmEditor janela(QApplication::activeWindow());
    janela.Iniciar(tipoDocumento, dados, true);
    janela.exec();
    // stream is written only when the text was accepted; on false the caller keeps what it had.
    if (janela.Salvo)
        stream = janela.RTF();
    return janela.Salvo;
}

bool TfrmEditor::EditarRTF(int tipoDocumento, QByteArray &stream, TConjuntoDados *dados)
{
    TfrmEditor janela(QApplication::activeWindow());
    // Iniciar runs first with novo false, so no default model is loaded; CarregarRTF then brings
    // in the text and clears the modified mark. Accepting an unchanged document still replaces
    // stream with the RTF the editor writes, which need not match the input byte for byte.
    janela.Iniciar(tipoDocumento, dados, false);
    janela.CarregarRTF(stream);
    janela.exec();
    if (janela.Salvo) {
        stream.clear();
        stream = janela.RTF();
    }
    return janela.Salvo;
}

bool TfrmEditor::ConverterRTFparaPDF(int tipoDocumento, QByteArray &stream, TConjuntoDados *dados)
{
    // The leading :: reaches the free function; without it the method would call itself endlessly.
    // The same holds for ValidarTamanhoArquivo below.
    return ::ConverterRTFparaPDF(tipoDocumento, stream, dados);
}

bool TfrmEditor::ValidarTamanhoArquivo(int tipoDocumento, qint64 tamanhoMaximo, qint64 tamanhoPorPagina,
                                       const QByteArray &stream, TConjuntoDados *dados)
{
    return ::ValidarTamanhoArquivo(tipoDocumento, tamanhoMaximo, tamanhoPorPagina, stream, dados);
}

void TfrmEditor::Visualizar(const QByteArray &stream)
{
    TfrmEditor janela(QApplication::activeWindow());
    // Set before Iniciar, because ListarModelos tests it there and leaves the models menu empty.
    // PodeFechar tests it too, so closing asks nothing.
    janela.FSomenteLeitura = true;
    janela.TipoDocumento = -1;
    janela.Iniciar(-1, nullptr, false);
    janela.CarregarRTF(stream);
    janela.Editor->DefinirSomenteLeitura(true);
    janela.mnuModelos->menuAction()->setVisible(false);
    janela.actSalvar->setVisible(false);
    janela.actLimpar->setVisible(false);
    janela.actValidar->setVisible(false);
    janela.exec();
}
