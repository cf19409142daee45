#include "WordPadForm.h"

#include "DocumentoRico.h"
#include "Dialogos.h"
#include "EditorPaginado.h"
#include "EscritorRTF.h"
#include "F_Componentes_Doc.h"
#include "InsercoesEditor.h"
#include "LeitorRTF.h"
#include "Win1252.h"

#include <QAction>
#include <QCloseEvent>
#include <QDate>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QPrintDialog>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString wpf_Alterado = QStringLiteral("O documento foi alterado. Deseja gravar as alterações ?");
const QString wpf_Titulo = QStringLiteral("Atenção !!!");

} // namespace

TWordPadForm::TWordPadForm(QWidget *dono, int tipoImp) : QDialog(dono), TipoImp(tipoImp)
{
    setObjectName(QStringLiteral("WordPadForm"));
    Editor = new TEditorPaginado(this);
    Editor->setObjectName(QStringLiteral("Editor"));
    auto *menus = new QMenuBar(this);
    QMenu *arquivo = menus->addMenu(QStringLiteral("&Arquivo"));
    actSalvar = arquivo->addAction(QStringLiteral("&Salvar"), this, &TWordPadForm::Salvar);
    actSalvar->setShortcut(QKeySequence::Save);
    arquivo->addAction(QStringLiteral("Imprimir"), Editor, &TEditorPaginado::Imprimir);
    arquivo->addAction(QStringLiteral("Preview"), Editor, &TEditorPaginado::VisualizarImpressao);
    actImprimirPaginas = arquivo->addAction(QStringLiteral("Imprimir seleção de páginas...."), this,
                                            &TWordPadForm::ImprimirPaginas);
    arquivo->addSeparator();
    arquivo->addAction(QStringLiteral("Fechar"), this, &QDialog::close);

    QMenu *editar = menus->addMenu(QStringLiteral("&Editar"));
    editar->addAction(QStringLiteral("&Desfazer"), Editor, &TEditorPaginado::Desfazer);
    editar->addAction(QStringLiteral("Refazer"), Editor, &TEditorPaginado::Refazer);
    editar->addAction(QStringLiteral("Cortar"), Editor, &TEditorPaginado::Recortar);
    editar->addAction(QStringLiteral("Copiar"), Editor, &TEditorPaginado::Copiar);
    editar->addAction(QStringLiteral("Colar"), Editor, &TEditorPaginado::Colar);

    QMenu *inserir = menus->addMenu(QStringLiteral("&Inserir"));
    actCampos = inserir->addAction(QStringLiteral("&Campos da Tabela"), this, [this] {
        Inserir(Campos, AberturaTag, FechamentoTag, CamposNaoDisponiveis, false);
    });
    actFuncoesModulo = inserir->addAction(QStringLiteral("Funções do &QELM"), this, [this] {
        if (ListaDeFun.isEmpty()) {
            Dialogos().Mensagem(QString(), FuncoesNaoDisponiveis, IDialogos::TIcone::Informacao);
            return;
        }
        const QStringList linhas = LinhasFuncoes(ListaDeFun, QStringLiteral("M"));
        if (!linhas.isEmpty())
            Inserir(linhas, AberturaTag, FechamentoTag, FuncoesNaoDisponiveis, false);
    });
    actOutrasFuncoes = inserir->addAction(QStringLiteral("&Outras Funções"), this, [this] {
        if (ListaDeFun.isEmpty()) {
            Dialogos().Mensagem(QString(), FuncoesNaoDisponiveis, IDialogos::TIcone::Informacao);
            return;
        }
        Inserir(LinhasFuncoes(ListaDeFun, QStringLiteral("G")), AberturaTag, FechamentoTag, FuncoesNaoDisponiveis, true);
    });
    actParametro = inserir->addAction(QStringLiteral("Parâmetro"), this, [this] {
        Inserir(Parametros, AberturaParametro, FechamentoParametro, ParametrosNaoDisponiveis, false);
    });
    actComando = inserir->addAction(QStringLiteral("Comando"), this, [this] { Editor->InserirTexto(ModeloComandoFor()); });
    inserir->addAction(QStringLiteral("&Data"), this,
                       [this] { Editor->InserirTexto(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))); });
    QMenu *numeros = inserir->addMenu(QStringLiteral("Números"));
    numeros->addAction(QStringLiteral("Página"), this, [this] { Editor->InserirCampoPagina(TCampoPagina::Pagina); });
    numeros->addAction(QStringLiteral("Página Posterior"), this,
                       [this] { Editor->InserirCampoPagina(TCampoPagina::ProximaPagina); });
    numeros->addAction(QStringLiteral("Página Anterior"), this,
                       [this] { Editor->InserirCampoPagina(TCampoPagina::PaginaAnterior); });
    numeros->addAction(QStringLiteral("Número de Páginas"), this,
                       [this] { Editor->InserirCampoPagina(TCampoPagina::TotalPaginas); });
    inserir->addAction(QStringLiteral("Simbolo..."), Editor, &TEditorPaginado::Simbolo);
    inserir->addAction(QStringLiteral("Tabela"), Editor, &TEditorPaginado::Tabela);

    QMenu *formatar = menus->addMenu(QStringLiteral("F&ormatar"));
    formatar->addAction(QStringLiteral("Fonte..."), Editor, &TEditorPaginado::Fonte);
    formatar->addAction(QStringLiteral("Paragrafo..."), Editor, &TEditorPaginado::Paragrafo);
    formatar->addAction(QStringLiteral("Bordas..."), Editor, &TEditorPaginado::Bordas);
    formatar->addAction(QStringLiteral("Tabulação..."), Editor, &TEditorPaginado::Tabulacao);
    formatar->addAction(QStringLiteral("Marcadores"), Editor, &TEditorPaginado::Marcadores);
    formatar->addAction(QStringLiteral("Layout de página..."), Editor, &TEditorPaginado::LayoutPagina);
    formatar->addAction(QStringLiteral("Cabeçalho / Rodapé..."), Editor, &TEditorPaginado::CabecalhoRodape);

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addWidget(Editor);
    resize(900, 700);
}

void TWordPadForm::SetFileName(const QString &nome)
{
    FFileName = nome;
    const qsizetype barra = qMax(nome.lastIndexOf(QLatin1Char('\\')), nome.lastIndexOf(QLatin1Char(':')));
    setWindowTitle(QStringLiteral("Editando Documento ") + nome.mid(barra + 1));
}

// A text that cannot be read leaves the editor empty.
void TWordPadForm::CarregarTexto(const QString &texto)
{
    try {
        if (TLeitorRTF::EhRTF(texto))
            Editor->CarregarRTF(ParaWin1252(texto));
        else
            Editor->CarregarRTF(TEscritorRTF::Gravar(TDocumentoRico::DeTextoSimples(texto)));
    } catch (const std::exception &) {
        Editor->Limpar();
    }
    Editor->DefinirModificado(false);
}

void TWordPadForm::Salvar()
{
    FTexto = DeWin1252(Editor->RTF());
    FSalvo = true;
    Editor->DefinirModificado(false);
}

void TWordPadForm::Inserir(const QStringList &linhas, const QString &abertura, const QString &fechamento,
                           const QString &semLinhas, bool abrirVazio)
{
    if (linhas.isEmpty() && !abrirVazio) {
        Dialogos().Mensagem(QString(), semLinhas, IDialogos::TIcone::Informacao);
        return;
    }
    const QString escolha = TF_Componentes_Doc::Escolher(this, linhas, abertura, fechamento);
    if (!escolha.isEmpty())
        Editor->InserirTexto(escolha);
    Editor->setFocus();
}

void TWordPadForm::ImprimirPaginas()
{
    TPrintRangeForm intervalo(this);
    if (intervalo.exec() != QDialog::Accepted)
        return;
    const QList<int> paginas = PaginasDoIntervalo(intervalo.edtPaginas->text());
    QPrinter impressora;
    QPrintDialog dialogo(&impressora, this);
    if (paginas.isEmpty() || dialogo.exec() != QDialog::Accepted)
        return;
    impressora.setFromTo(paginas.first(), paginas.last());
    Editor->Imprimir();
}

void TWordPadForm::reject()
{
    close();
}

// With unsaved changes: Sim saves and closes, Não closes, Cancelar stays.
void TWordPadForm::closeEvent(QCloseEvent *evento)
{
    if (Editor->Modificado()) {
        const int resposta = Dialogos().MessageTimer(wpf_Alterado, wpf_Titulo, IDialogos::TTipoMensagem::Aviso,
                                                     IDialogos::btnSim | IDialogos::btnNao | IDialogos::btnCancelar, 0);
        if (resposta == IDialogos::mrSim) {
            Salvar();
        } else if (resposta != IDialogos::mrNao) {
            evento->ignore();
            return;
        }
    }
    evento->accept();
    done(FSalvo ? QDialog::Accepted : QDialog::Rejected);
}

bool EditarNoWordPad(QWidget *dono, int tipo, const QString &nomeArquivo, QString &texto)
{
    TWordPadForm editor(dono, tipo);
    editor.SetFileName(nomeArquivo);
    editor.CarregarTexto(texto);
    editor.exec();
    if (!editor.Salvo())
        return false;
    texto = editor.Texto();
    return true;
}

#include "moc_WordPadForm.cpp"
