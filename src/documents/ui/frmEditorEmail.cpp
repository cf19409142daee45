/*
 * Edits one e-mail layout as RTF in a paged editor and hands the text back to the caller.
 * LayoutEmail builds the window, which loads the text, reads the field and parameter tags from the
 * database and then makes the menus from them. The commands go to rceTexto, whose Mudou signal
 * brings control back to AtualizarStatus. The flag salvo is the shared result: it follows the
 * editor's modified mark while the clerk types, and PodeFechar settles it on the way out. Both
 * ways of closing, closeEvent and reject, pass through PodeFechar.
 */
#include "frmEditorEmail.h"

#include "AcaoJanela.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CadastroEmail.h"
#include "Dialogos.h"
#include "DocumentoRico.h"
#include "EditorPaginado.h"
#include "FuncoesArquivos.h"
#include "Info.h"

#include <QCloseEvent>
#include <QDate>
#include <QFileDialog>
#include <QFont>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTextDocument>
#include <QTextOption>
#include <QVBoxLayout>

namespace {

const QString fee_Titulo = QStringLiteral("Editor de E-mail");

// The body's page: A4 portrait, every margin 760 twips.
TPaginaRica fee_Pagina()
{
    TPaginaRica pagina;
    // There are 1440 twips to the inch, so 760 is about 0.53 inch, or 13.4 mm. Nothing else is set
    // here: the paper size is the one TPaginaRica starts with.
    pagina.MargemEsquerda = pagina.MargemDireita = pagina.MargemSuperior = pagina.MargemInferior = 760;
    return pagina;
}

} // namespace

// The result comes from Salvo(), not from the code exec() returns, because a window closed by its
// title bar and one left by Esc must give the same answer. When it is false, saida is left as the
// caller passed it.
bool TfrmEditorEmail::LayoutEmail(QByteArray &saida, int codArquivo, const QByteArray &conteudo, int codEmail)
{
    TfrmEditorEmail janela(codArquivo, conteudo, codEmail);
    janela.showMaximized();
    janela.exec();
    if (janela.Salvo())
        saida = janela.RTF();
    return janela.Salvo();
}

TfrmEditorEmail::TfrmEditorEmail(int codArquivo, const QByteArray &conteudo, int codEmail, QWidget *pai)
    : QDialog(pai)
    , IDArquivo(codArquivo)
    , IDEmail(codEmail)
{
    setObjectName(QStringLiteral("frmEditorEmail"));
    setWindowTitle(fee_Titulo);
    resize(900, 700);
    rceTexto = new TEditorPaginado(this);
    rceTexto->setObjectName(QStringLiteral("rceTexto"));
    // Page, font and tab distance are set before any text is loaded. With an empty conteudo
    // nothing is loaded, and these defaults are what the new layout starts from.
    rceTexto->DefinirPagina(fee_Pagina());
    QTextDocument &corpo = rceTexto->Documento().Corpo();
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPointSize(11);
    corpo.setDefaultFont(fonte);
    QTextOption opcao = corpo.defaultTextOption();
    // The tab distance is given in pixels, hence the conversion: 2440 twips are about 1.69 inches.
    opcao.setTabStopDistance(TwipsParaPixels(2440));
    corpo.setDefaultTextOption(opcao);
    if (!conteudo.isEmpty())
        rceTexto->CarregarRTF(conteudo);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    mnuPrincipal = new QMenuBar(this);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(mnuPrincipal);
    layout->addWidget(rceTexto, 1);
    layout->addWidget(lblStatus);
    // Both lists must be read before MontarMenus, which makes one menu item per entry and ties it
    // to the entry's index.
    LerCampos();
    LerParametros();
    MontarMenus();
    // Connected after the load and after lblStatus exists, since AtualizarStatus writes to that
    // label and a change signalled earlier would find it null.
    connect(rceTexto, &TEditorPaginado::Mudou, this, &TfrmEditorEmail::AtualizarStatus);
    // The window opens for typing the body.
    rceTexto->setFocus();
    // Clears the modified mark the load may have left and fills the status line for the first
    // time. It also makes salvo start as true, so a window closed untouched hands its text back.
    Salvar();
}

QByteArray TfrmEditorEmail::RTF() const
{
    return rceTexto->RTF();
}

// Keeps each field as the tag, a tab and the description, both trimmed, for example "NOME\tNome do
// cliente". The position in campos is what the menu passes to InserirCampo, so the order of the
// query is also the order of the menu.
void TfrmEditorEmail::LerCampos()
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select SQL_CAMPO, DESC_CAMPO from ROJ_ARQUIVO_EMAIL_CAMPO "
                                     "where ID_ARQUIVO = :COD order by ID_CAMPO"));
    consulta.Vincular(QStringLiteral("COD"), IDArquivo);
    consulta.Executar();
    while (consulta.Proximo())
        campos.append(consulta.Valor(0).toString().trimmed() + QLatin1Char('\t') + consulta.Valor(1).toString().trimmed());
}

// Same form as LerCampos, but chosen by the e-mail's own id instead of the source's: name, tab,
// description. InserirParametro and Validar cut the name back out at the tab.
void TfrmEditorEmail::LerParametros()
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select NOME_PARAMETRO, DS_PARAMETRO from ROJ_EMAIL_PARAMETRO "
                                     "where ID_EMAIL = :COD order by ID_PARAMETRO"));
    consulta.Vincular(QStringLiteral("COD"), IDEmail);
    consulta.Executar();
    while (consulta.Proximo())
        parametros.append(consulta.Valor(0).toString().trimmed() + QLatin1Char('\t') + consulta.Valor(1).toString().trimmed());
}

void TfrmEditorEmail::MontarMenus()
{
    // Every command made here runs through ExecutarAcao with this window as its owner, so a new
    // item should be added with this helper and not by connecting it directly. An empty
    // QKeySequence means no shortcut.
    const auto item = [this](QMenu *menu, const QString &texto, const QKeySequence &atalho, auto acao) {
        QAction *a = menu->addAction(texto);
        a->setShortcut(atalho);
        connect(a, &QAction::triggered, this, [this, acao] { ExecutarAcao(this, acao); });
        return a;
    };
    QMenu *arquivo = mnuPrincipal->addMenu(QStringLiteral("Arquivo"));
    item(arquivo, QStringLiteral("&Salvar"), QKeySequence(QStringLiteral("Ctrl+S")), [this] { Salvar(); });
    // An empty name means the clerk cancelled, and then nothing is written or marked. Salvar comes
    // after the file is written, so the text also counts as kept for the caller of LayoutEmail,
    // not just as a copy on disk.
    item(arquivo, QStringLiteral("Salvar C&omo..."), QKeySequence(), [this] {
        const QString nome = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar Como"), QString(),
                                                          QStringLiteral("Rich Text (*.rtf)"));
        if (nome.isEmpty())
            return;
        GravarArquivoInteiro(nome, rceTexto->RTF());
        Salvar();
    });
    item(arquivo, QStringLiteral("&Imprimir"), QKeySequence(QStringLiteral("Ctrl+P")), [this] { rceTexto->Imprimir(); });
    item(arquivo, QStringLiteral("&Visualizar Impressão..."), QKeySequence(), [this] { rceTexto->VisualizarImpressao(); });
    item(arquivo, QStringLiteral("&Limpar"), QKeySequence(QStringLiteral("Ctrl+L")), [this] { Limpar(); });
    item(arquivo, QStringLiteral("Validar"), QKeySequence(QStringLiteral("Ctrl+Alt+V")), [this] { Validar(); });
    // Goes through close(), and so through closeEvent and its check, rather than ending the dialog
    // directly.
    item(arquivo, QStringLiteral("Sai&r"), QKeySequence(QStringLiteral("Alt+F4")), [this] { close(); });

    QMenu *editar = mnuPrincipal->addMenu(QStringLiteral("Editar"));
    item(editar, QStringLiteral("Desfa&zer"), QKeySequence(QStringLiteral("Ctrl+Z")), [this] { rceTexto->Desfazer(); });
    item(editar, QStringLiteral("Re&fazer"), QKeySequence(QStringLiteral("Ctrl+Y")), [this] { rceTexto->Refazer(); });
    item(editar, QStringLiteral("&Recortar"), QKeySequence(QStringLiteral("Ctrl+X")), [this] { rceTexto->Recortar(); });
    item(editar, QStringLiteral("&Copiar"), QKeySequence(QStringLiteral("Ctrl+C")), [this] { rceTexto->Copiar(); });
    item(editar, QStringLiteral("Co&lar"), QKeySequence(QStringLiteral("Ctrl+V")), [this] { rceTexto->Colar(); });

    QMenu *inserir = mnuPrincipal->addMenu(QStringLiteral("Inserir"));
    item(inserir, QStringLiteral("Sím&bolo"), QKeySequence(), [this] { rceTexto->Simbolo(); });
    item(inserir, QStringLiteral("&Tabela"), QKeySequence(), [this] { rceTexto->Tabela(); });
    QMenu *numeros = inserir->addMenu(QStringLiteral("Números"));
    mnuCliente = inserir->addMenu(QStringLiteral("Informações do Cliente"));
    mnuCliente->setObjectName(QStringLiteral("mnuCliente"));
    QMenu *site = nullptr;
    // The order of the rows is the order in the menus, while Tag is the number InserirCliente
    // switches on. The two differ: 14 stands right after 9 so that both site entries come
    // together.
    const struct
    {
        int Tag;
        const char *Texto;
    } clientes[] = {{0, "Página"}, {1, "Página Posterior"}, {2, "Página Anterior"}, {3, "Número de Páginas"},
                    {4, "Nome"},   {5, "Município"},        {6, "Telefone"},        {7, "Fax"},
                    {8, "E-Mail"}, {9, "Como Link"},        {14, "Como Texto"},     {10, "Slogan"},
                    {11, "Logotipo"}, {12, "CNPJ"},          {13, "Endereço"}};
    for (const auto &c : clientes) {
        // Tags 0 to 3 are page numbers and go under "Números"; the rest go under the client's
        // menu, except 9 and 14, which are moved to its "Site" submenu.
        QMenu *menu = c.Tag <= 3 ? numeros : mnuCliente;
        if (c.Tag == 9 || c.Tag == 14) {
            // The submenu is made when the first of its two entries comes up, which places it
            // between "E-Mail" and "Slogan"; the second entry finds it already there.
            if (site == nullptr)
                site = mnuCliente->addMenu(QStringLiteral("Site"));
            menu = site;
        }
        // The tag is captured by value because c refers to a row of a local table that is gone
        // when the clerk clicks.
        QAction *a = item(menu, QString::fromUtf8(c.Texto), QKeySequence(), [this, tag = c.Tag] { InserirCliente(tag); });
        a->setData(c.Tag);
    }
    // The date is read at the click and goes in as plain text, so it does not change when the
    // layout is opened on a later day.
    item(inserir, QStringLiteral("&Data"), QKeySequence(),
         [this] { rceTexto->InserirTexto(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))); });
    item(inserir, QStringLiteral("Imagem"), QKeySequence(), [this] {
        const QString nome = QFileDialog::getOpenFileName(this, QStringLiteral("Imagem"), QString(),
                                                          QStringLiteral("Arquivos Suportados (*.bmp *.jpg *.png)"));
        if (!nome.isEmpty())
            rceTexto->InserirImagemArquivo(nome);
    });
    mnuCampos = inserir->addMenu(QStringLiteral("Campos do Arquivo"));
    mnuCampos->setObjectName(QStringLiteral("mnuCampos"));
    // The item shows the description, or the tag when the description is empty: "CNPJ\t" splits
    // into "CNPJ" and "", and the menu shows "CNPJ". The action keeps the index, not the text, so
    // campos must not be reordered once the menus exist.
    for (int i = 0; i < campos.size(); ++i) {
        const QStringList partes = campos.at(i).split(QLatin1Char('\t'));
        item(mnuCampos, partes.value(1).isEmpty() ? partes.value(0) : partes.value(1), QKeySequence(),
             [this, i] { InserirCampo(i); });
    }
    mnuParametros = inserir->addMenu(QStringLiteral("Parâmetros"));
    mnuParametros->setObjectName(QStringLiteral("mnuParametros"));
    for (int i = 0; i < parametros.size(); ++i) {
        const QStringList partes = parametros.at(i).split(QLatin1Char('\t'));
        item(mnuParametros, partes.value(1).isEmpty() ? partes.value(0) : partes.value(1), QKeySequence(),
             [this, i] { InserirParametro(i); });
    }

    QMenu *formatar = mnuPrincipal->addMenu(QStringLiteral("Formatar"));
    item(formatar, QStringLiteral("Fonte"), QKeySequence(), [this] { rceTexto->Fonte(); });
    item(formatar, QStringLiteral("Parágrafo"), QKeySequence(), [this] { rceTexto->Paragrafo(); });
    item(formatar, QStringLiteral("Bordas"), QKeySequence(), [this] { rceTexto->Bordas(); });
    item(formatar, QStringLiteral("Tabulação"), QKeySequence(), [this] { rceTexto->Tabulacao(); });
    item(formatar, QStringLiteral("Marcadores"), QKeySequence(), [this] { rceTexto->Marcadores(); });
    item(formatar, QStringLiteral("Layout de página"), QKeySequence(), [this] { rceTexto->LayoutPagina(); });
}

// Takes the part before the tab and wraps it: "NOME\tNome do cliente" goes in as "[[NOME]]". The
// whole tag is inserted by one call, so its brackets arrive as a pair.
void TfrmEditorEmail::InserirCampo(int indice)
{
    rceTexto->InserirTexto(QStringLiteral("[[") + campos.value(indice).section(QLatin1Char('\t'), 0, 0)
                           + QStringLiteral("]]"));
}

// Works as InserirCampo does, but with "<<" and ">>", the marks that set a parameter apart from a
// field.
void TfrmEditorEmail::InserirParametro(int indice)
{
    rceTexto->InserirTexto(QStringLiteral("<<") + parametros.value(indice).section(QLatin1Char('\t'), 0, 0)
                           + QStringLiteral(">>"));
}

// Tags 0 to 3 insert page fields; the others insert the client's data as it stands at the click.
// The numbers must match the table in MontarMenus, and a number with no case inserts nothing.
void TfrmEditorEmail::InserirCliente(int tag)
{
    const TCliente &cliente = Info.Cliente;
    switch (tag) {
    case 0: rceTexto->InserirCampoPagina(TCampoPagina::Pagina); break;
    case 1: rceTexto->InserirCampoPagina(TCampoPagina::ProximaPagina); break;
    case 2: rceTexto->InserirCampoPagina(TCampoPagina::PaginaAnterior); break;
    case 3: rceTexto->InserirCampoPagina(TCampoPagina::TotalPaginas); break;
    case 4: rceTexto->InserirTexto(cliente.ClienteExtenso); break;
    case 5: rceTexto->InserirTexto(cliente.Municipio); break;
    case 6: rceTexto->InserirTexto(cliente.Telefone); break;
    case 7: rceTexto->InserirTexto(cliente.Fax); break;
    // The link shows the bare address and points to it with "mailto:" in front. Tag 9 below shows
    // the client's name over the site's address, while tag 14 writes that address as plain text.
    case 8: rceTexto->InserirLink(cliente.Email, QStringLiteral("mailto:") + cliente.Email); break;
    case 9: rceTexto->InserirLink(cliente.ClienteExtenso, cliente.Site); break;
    case 10: rceTexto->InserirTexto(cliente.Slogan); break;
    case 11:
        if (!cliente.Logotipo.isEmpty())
            rceTexto->InserirImagem(cliente.Logotipo);
        break;
    case 12: rceTexto->InserirTexto(cliente.CNPJ); break;
    case 13:
        // The address is not taken from Info like the other data: it is queried again at each
        // click.
        rceTexto->InserirTexto(ValorUnicoSQL(AliasPadrao, QStringLiteral("select ENDERECO from UVE_CLIENTES"), {})
                                   .toString()
                                   .trimmed());
        break;
    case 14: rceTexto->InserirTexto(cliente.Site); break;
    default: break;
    }
}

// Stores nothing by itself: it marks the current text as the one to keep. The mark must be cleared
// before AtualizarStatus, which works salvo out again from it and would otherwise turn it back to
// false.
void TfrmEditorEmail::Salvar()
{
    rceTexto->DefinirModificado(false);
    salvo = true;
    AtualizarStatus();
}

void TfrmEditorEmail::Limpar()
{
    if (!Dialogos().Pergunta(QStringLiteral("Atenção!"), QStringLiteral("Deseja realmente limpar o layout?")))
        return;
    rceTexto->Limpar();
    // An emptied text is marked as modified whatever state the editor's own Limpar leaves, so that
    // closing asks before the blank layout replaces the stored one.
    rceTexto->DefinirModificado(true);
    AtualizarStatus();
}

// Works in two stages. Unpaired tag marks, looked for in the RTF source, stop the check at once
// with a single message; after that the plain text is checked against the known names, and the
// errors are shown one to a line.
void TfrmEditorEmail::Validar()
{
    if (!TValidacaoLayoutEmail::Balanceado(QString::fromLatin1(rceTexto->RTF()))) {
        Dialogos().Mensagem(QStringLiteral("Atenção"), TValidacaoLayoutEmail::MensagemInconsistente,
                            IDialogos::TIcone::Aviso);
        return;
    }
    QStringList nomesCampos, nomesParametros;
    // The lists hold tag and description together, so the names are cut out here; with the
    // description still attached no tag in the text would match.
    for (const QString &campo : campos)
        nomesCampos.append(campo.section(QLatin1Char('\t'), 0, 0));
    for (const QString &parametro : parametros)
        nomesParametros.append(parametro.section(QLatin1Char('\t'), 0, 0));
    const QStringList erros = TValidacaoLayoutEmail::Validar(rceTexto->Texto(), nomesCampos, nomesParametros);
    if (erros.isEmpty())
        Dialogos().Mensagem(QStringLiteral("Atenção"), QStringLiteral("Nenhum erro encontrado!"),
                            IDialogos::TIcone::Informacao);
    else
        Dialogos().Mensagem(QStringLiteral("Atenção!"), erros.join(QLatin1Char('\n')), IDialogos::TIcone::Aviso);
}

void TfrmEditorEmail::AtualizarStatus()
{
    const bool modificado = rceTexto->Modificado();
    // salvo is derived from the editor at every change: the first edit after a save makes it false
    // again.
    salvo = !modificado;
    lblStatus->setText(QStringLiteral("Página %1 de %2    Linha %3 - Coluna %4    %5")
                           .arg(rceTexto->PaginaAtual())
                           .arg(qMax(rceTexto->QuantidadePaginas(), 1))
                           .arg(rceTexto->Linha())
                           .arg(rceTexto->Coluna())
                           .arg(modificado ? QStringLiteral("Modificado") : QString()));
}

// Refuses to close on unpaired marks, but does not look for unknown tag names as Validar does, so
// a layout naming a missing field can still be closed and kept.
bool TfrmEditorEmail::PodeFechar()
{
    if (!TValidacaoLayoutEmail::Balanceado(QString::fromLatin1(rceTexto->RTF()))) {
        Dialogos().Mensagem(QStringLiteral("Atenção"), TValidacaoLayoutEmail::MensagemInconsistente,
                            IDialogos::TIcone::Aviso);
        return false;
    }
    // For a modified text the clerk's answer becomes the result of LayoutEmail: no means the
    // caller gets nothing back. An unmodified text is not asked about and keeps the salvo it
    // already had.
    if (rceTexto->Modificado())
        salvo = Dialogos().PerguntaPadraoNao(QStringLiteral("Atenção!!!"), QStringLiteral("Deseja salvar o layout de E-Mail?"));
    return true;
}

// QDialog's own handler is not called, because it would call reject and so run PodeFechar, with
// its question, a second time.
void TfrmEditorEmail::closeEvent(QCloseEvent *evento)
{
    if (PodeFechar())
        evento->accept();
    else
        evento->ignore();
}

void TfrmEditorEmail::reject()
{
    // Ends the dialog by done() and not by close(), so the question is asked once. The Rejected
    // code says nothing about saving; salvo does.
    if (PodeFechar())
        QDialog::done(QDialog::Rejected);
}
