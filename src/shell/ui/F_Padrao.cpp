/*
 * Holds the shared life of the module windows: creation, placement in the MDI area, first showing,
 * pending edits and closing. The constructor refuses to finish while a transaction is pending, the
 * first show event sizes the sub-window and loads the grid layouts, and a close event first
 * settles unsaved edits, then runs DoClose, then acts on the outcome that FormClose left in acao.
 * DoClose depends on its order: opener given back, data sets closed, layouts saved, exit audited,
 * FormClose last. The base class beneath it follows the application's focus changes to colour
 * input controls.
 */
#include "F_Padrao.h"

#include "AcaoJanela.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "ConjuntoDados.h"
#include "Despachante.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "F_Principal.h"
#include "GradeKolt.h"
#include "Info.h"
#include "LayoutGrade.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPalette>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

namespace {

// Controls that take the focus without being painted in the focus colour:
// containers, lists, grids, option buttons, rich texts and the windows
// themselves. Focus landing on one of them leaves the last painted control
// as it is.
bool fpad_SemCorDeFoco(const QWidget *controle)
{
    // The null test stands first, so the tests after it can rely on a control. A plain text edit
    // passes through this list because QPlainTextEdit does not derive from QTextEdit.
    return controle == nullptr || controle->isWindow() || qobject_cast<const QTabBar *>(controle)
           || qobject_cast<const QTabWidget *>(controle) || qobject_cast<const QAbstractItemView *>(controle)
           || qobject_cast<const QRadioButton *>(controle) || qobject_cast<const QCheckBox *>(controle)
           || qobject_cast<const QGroupBox *>(controle) || qobject_cast<const QScrollArea *>(controle)
           || qobject_cast<const QTextEdit *>(controle) || qobject_cast<const TfrmBase *>(controle);
}

// Controls with a background of their own.
bool fpad_TemCor(const QWidget *controle)
{
    return qobject_cast<const QLineEdit *>(controle) || qobject_cast<const QAbstractSpinBox *>(controle)
           || qobject_cast<const QComboBox *>(controle) || qobject_cast<const QPlainTextEdit *>(controle);
}

// Drops each mnemonic mark, so "&Clientes" becomes "Clientes". The copy is needed because remove
// changes the string it is called on.
QString fpad_SemEComercial(const QString &texto)
{
    return QString(texto).remove(u'&');
}

// The caption of an opener: an action's (menu entry, tool action) or a
// button's text.
QString fpad_CaptionAbridor(const QObject *abridor)
{
    if (const auto *acao = qobject_cast<const QAction *>(abridor))
        return acao->text();
    if (const auto *botao = qobject_cast<const QAbstractButton *>(abridor))
        return botao->text();
    // An opener that is neither action nor button is asked for its dynamic property "Caption";
    // without one the result is an empty text.
    return abridor->property("Caption").toString();
}

// QAction is not a QWidget, so the two kinds need separate casts; an opener of another kind is
// left untouched.
void fpad_HabilitarAbridor(QObject *abridor)
{
    if (auto *acao = qobject_cast<QAction *>(abridor))
        acao->setEnabled(true);
    else if (auto *controle = qobject_cast<QWidget *>(abridor))
        controle->setEnabled(true);
}

// The three columns together identify a shortcut: the same user may have the same tag in another
// module. CriarAtalho only looks at whether a row comes back, not at its values.
const QString fpad_SQLAtalhoExiste = QStringLiteral(
    "select modulo, id_usuario, tag_acesso"
    " from uve_usuario_desktop"
    " where modulo = :modulo"
    "   and id_usuario = :id_usuario"
    "   and tag_acesso = :tag_acesso");

const QString fpad_SQLInsereAtalho = QStringLiteral(
    "insert into uve_usuario_desktop(modulo, id_usuario, tag_acesso, ds_atalho, img, esquerda, topo)"
    " values (:modulo, :id_usuario, :tag_acesso, :ds_atalho, :img, :esquerda, :topo)");

} // namespace

// Read from the palette at each call, so a changed system palette is followed. A constant
// initialised at start-up would be read before the QApplication exists.
QColor C_CONTROLS_COLOR_ENABLED()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Base);
}

// ---------------------------------------------------------------- TfrmBase

TfrmBase::TfrmBase(QWidget *pai)
    : QWidget(pai)
{
    // Passing this as context ends the connection with the window. isAncestorOf accepts controls
    // at any depth but not those of a separate top-level window, so focus moving into a dialog
    // changes nothing here. An embedded window and the one around it both react, each remembering
    // its own last control.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *novo) {
        if (novo != nullptr && isAncestorOf(novo))
            ControlChange(novo);
    });
}

void TfrmBase::SetComponentColor(QWidget *componente, const QColor &cor)
{
    if (componente == nullptr || !fpad_TemCor(componente))
        return;
    QPalette paleta = componente->palette();
    // Without a colour group, setColor sets the role for the active, inactive and disabled states
    // alike, so the colour also shows on a disabled control.
    paleta.setColor(QPalette::Base, cor);
    componente->setPalette(paleta);
}

void TfrmBase::ControlChange(QWidget *novo)
{
    // The QPointer turns null when the control is destroyed, so a deleted control is simply not
    // restored. The restore comes before the painting: when the same control gets the focus again,
    // it ends in the focus colour.
    if (FLastCtrlFocus)
        SetComponentColor(FLastCtrlFocus,
                          FLastCtrlFocus->isEnabled() ? C_CONTROLS_COLOR_ENABLED() : C_CONTROLS_COLOR_DISABLED);
    if (fpad_SemCorDeFoco(novo))
        return;
    FLastCtrlFocus = novo;
    SetComponentColor(novo, C_CONTROLS_COLOR_FOCUSED);
}

// ---------------------------------------------------------------- TF_Padrao

bool TF_Padrao::PermitirTransacao = false;
bool TF_Padrao::AutoSaveGridError = false;

TF_Padrao::TF_Padrao(const QString &titulo, QWidget *pai)
    : TfrmBase(pai)
{
    setWindowTitle(titulo);
    resize(492, 324);
    // Runs before the constructor of a descendant. When it throws, the descendant's controls are
    // never built and ~TF_Padrao does not run, only the destructors of the parts already built.
    FormCreate();
}

// Also covers a window deleted without passing through closeEvent; after a normal close the
// signals are already blocked and this repeats harmlessly.
TF_Padrao::~TF_Padrao()
{
    SilenciarConjuntosDados();
}

// A window being closed or destroyed reacts to no signal of its data sets:
// a handler would show a record on a window whose parts are going away.
void TF_Padrao::SilenciarConjuntosDados()
{
    for (TConjuntoDados *dados : findChildren<TConjuntoDados *>())
        dados->blockSignals(true);
}

void TF_Padrao::FormCreate()
{
    // With the one-shot permission set, the database is not asked at all. The permission is used
    // up below by the window that gets through, so the next one is checked again.
    if (!PermitirTransacao && TransacaoAberta(AliasPadrao)) {
        Dialogos().Mensagem(QStringLiteral("Transação Pendente"),
                            QStringLiteral("Não foi possível abrir o formulário, pois há transação pendente com o "
                                           "banco de dados.\rPor favor, entre em contato com o suporte técnico."),
                            IDialogos::TIcone::Erro);
        // AuditarSaida builds its line from AuditStr, which nothing has filled yet at this point.
        AuditStr = windowTitle();
        AuditarSaida();
        throw EAbortado(QStringLiteral("Transação pendente: janela não aberta."));
    }
    PermitirTransacao = false;
    AutoSaveGridSettings = true;
}

QSize TF_Padrao::sizeHint() const
{
    // Until the window is placed the size is invalid (-1 by -1), and the current size answers
    // instead.
    return FTamanhoProjeto.isValid() ? FTamanhoProjeto : size();
}

// Qt sends ParentChange after the parent has changed, so SubJanela already sees the new one. The
// size is taken once; moving to another sub-window later keeps the first.
bool TF_Padrao::event(QEvent *evento)
{
    // Placed in a sub-window: keep the size the window was designed with,
    // before the sub-window's layout fits it.
    if (evento->type() == QEvent::ParentChange && SubJanela() != nullptr && !FTamanhoProjeto.isValid())
        FTamanhoProjeto = size();
    return TfrmBase::event(evento);
}

// Looks at the direct parent only: a window embedded deeper inside another gets null and is then
// shown or closed as a plain widget.
QMdiSubWindow *TF_Padrao::SubJanela() const
{
    return qobject_cast<QMdiSubWindow *>(parentWidget());
}

void TF_Padrao::AddSysMenu()
{
    QMdiSubWindow *sub = SubJanela();
    // The table lookup comes last, so a window without a sub-window or system menu never reaches
    // it.
    if (sub == nullptr || sub->systemMenu() == nullptr || !ExisteTabela(AliasPadrao, QStringLiteral("UVE_USUARIO_DESKTOP")))
        return;
    QMenu *menu = sub->systemMenu();
    menu->addSeparator();
    QAction *atalho = menu->addAction(QStringLiteral("Criar atalho"));
    atalho->setData(SC_CRIAR_ATALHO);
    connect(atalho, &QAction::triggered, this, [this] { ExecutarComandoSistema(SC_CRIAR_ATALHO); });
    if (Info.SysAdmin) {
        QAction *sql = menu->addAction(QStringLiteral("Exibir SQL Script"));
        sql->setData(SC_EXIBIR_SQL);
        connect(sql, &QAction::triggered, this, [this] { ExecutarComandoSistema(SC_EXIBIR_SQL); });
    }
}

void TF_Padrao::ExecutarComandoSistema(int comando)
{
    ExecutarAcao(this, [this, comando] {
        if (comando == SC_EXIBIR_SQL)
            ExibirSQL();
        else if (comando == SC_CRIAR_ATALHO)
            CriarAtalho();
    });
}

void TF_Padrao::ExibirSQL()
{
    if (!TFabrica<IConsoleSQL>::Registrada())
        return;
    QList<QPair<QString, TConjuntoDados *>> dados;
    const QList<TConjuntoDados *> conjuntos = findChildren<TConjuntoDados *>();
    // Walked backwards to give the console the last created data set first.
    for (auto i = conjuntos.crbegin(); i != conjuntos.crend(); ++i)
        dados.append({(*i)->objectName(), *i});
    TFabrica<IConsoleSQL>::Criar()->Executar(windowTitle(), dados);
}

void TF_Padrao::CriarAtalho()
{
    if (!MenuPai)
        return;
    // An opener without the property "Tag" gives 0.
    const int tag = MenuPai->property("Tag").toInt();
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(fpad_SQLAtalhoExiste);
    consulta.Vincular(QStringLiteral("modulo"), Info.Modulo);
    consulta.Vincular(QStringLiteral("id_usuario"), Info.Codigo_Usuario);
    consulta.Vincular(QStringLiteral("tag_acesso"), tag);
    consulta.Executar();
    // The insert happens only when no row has this module, user and tag, so repeating the command
    // adds no second shortcut.
    if (!consulta.Proximo()) {
        TConsulta insere(AliasPadrao);
        insere.Preparar(fpad_SQLInsereAtalho);
        insere.Vincular(QStringLiteral("modulo"), Info.Modulo);
        insere.Vincular(QStringLiteral("id_usuario"), Info.Codigo_Usuario);
        insere.Vincular(QStringLiteral("tag_acesso"), tag);
        // The order counts: marks and outer spaces go before the cut, so they use up none of the
        // 30 characters. A caption of 31 characters with one "&" is kept whole.
        insere.Vincular(QStringLiteral("ds_atalho"), fpad_SemEComercial(fpad_CaptionAbridor(MenuPai)).trimmed().left(30));
        insere.Vincular(QStringLiteral("img"), QString(""));
        insere.Vincular(QStringLiteral("esquerda"), 15);
        insere.Vincular(QStringLiteral("topo"), 70);
        insere.Executar();
    }
    // The main window's desktop reloads its shortcuts, when it has them.
    if (F_Principal)
        F_Principal->AreaTrabalho().CarregarAtalhos();
}

void TF_Padrao::MostraModulo()
{
    // The cast gives both branches one type, which the conditional operator needs.
    QWidget *janela = SubJanela() != nullptr ? static_cast<QWidget *>(SubJanela()) : this;
    // show alone would leave a minimized window minimized.
    if (janela->isMinimized())
        janela->showNormal();
    janela->show();
    janela->raise();
    if (QMdiSubWindow *sub = SubJanela(); sub != nullptr && sub->mdiArea() != nullptr)
        sub->mdiArea()->setActiveSubWindow(sub);
    else
        activateWindow();
}

bool TF_Padrao::ConfirmarAlteracoesPendentes()
{
    // Register windows embedded in this one first, then the window itself.
    QList<TF_Padrao *> janelas = findChildren<TF_Padrao *>();
    janelas.append(this);
    // Answers take effect window by window: edits saved or dropped in an embedded window stay so
    // even when a later one stops the closing.
    for (TF_Padrao *janela : janelas) {
        if (!janela->AlteracoesPendentes())
            continue;
        MostraModulo();
        const TPerguntaDescarte propria = janela->PerguntaDescarte();
        if (!propria.Texto.isEmpty()) {
            // Here Sim drops the edits, while in the standard question below Sim saves them.
            if (!Dialogos().Pergunta(propria.Titulo, propria.Texto))
                return false;
            janela->DescartarAlteracoes();
            continue;
        }
        const int resposta = PerguntarAlteracoesNaoSalvas(windowTitle());
        if (resposta == IDialogos::mrSim) {
            // SalvarAlteracoes returns nothing, so asking again whether edits are pending is how a
            // refused save is noticed.
            janela->SalvarAlteracoes();
            if (janela->AlteracoesPendentes())
                return false;   // the save was refused and said why
        } else if (resposta == IDialogos::mrNao) {
            janela->DescartarAlteracoes();
        } else {
            return false;
        }
    }
    return true;
}

void TF_Padrao::FecharJanela()
{
    // The sub-window passes the close on to the widget it holds, so closeEvent runs on this path
    // too, and ignoring the event there keeps both open.
    if (QMdiSubWindow *sub = SubJanela())
        sub->close();
    else
        close();
}

// ---- Grid layouts

QString TF_Padrao::GridIniFileName(TGradeKolt *) const
{
    const QString arquivo = ArquivoLayoutGrades(GeneralGridSettings);
    // Loading passes here as well, so the folder may be created before there is a layout to save.
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    return arquivo;
}

namespace {

// For example, class TF_Padrao and a grid named "grdItens" give "TF_Padrao.grdItens". Renaming
// either one makes the layouts already saved unreachable.
QString fpad_SecaoGrade(const QObject *janela, const TGradeKolt *grade)
{
    return QString::fromLatin1(janela->metaObject()->className()) + QLatin1Char('.') + grade->objectName();
}

QList<TGradeKolt *> fpad_Grades(QObject *janela, TGradeKolt *grade)
{
    QList<TGradeKolt *> grades = grade != nullptr ? QList<TGradeKolt *>{grade} : janela->findChildren<TGradeKolt *>();
    // A grid without the property reads as 0 and stays. The filter also applies to a grid passed
    // by the caller.
    grades.removeIf([](const TGradeKolt *g) { return g->property("Tag").toInt() < 0; });
    return grades;
}

} // namespace

void TF_Padrao::SaveGridSettings(TGradeKolt *grade, const QString &arquivo)
{
    const QList<TGradeKolt *> grades = fpad_Grades(this, grade);
    if (grades.isEmpty())
        return;
    const QString nome = arquivo.isEmpty() ? GridIniFileName() : arquivo;
    // Matters for a file name given by the caller, whose folder is not created here.
    if (!QFileInfo(QFileInfo(nome).absolutePath()).isDir())
        return;
    for (TGradeKolt *g : grades)
        g->SalvarLayout(nome, fpad_SecaoGrade(this, g));
}

void TF_Padrao::LoadGridSettings(TGradeKolt *grade, const QString &arquivo)
{
    const QList<TGradeKolt *> grades = fpad_Grades(this, grade);
    if (grades.isEmpty())
        return;
    const QString nome = arquivo.isEmpty() ? GridIniFileName() : arquivo;
    if (!QFileInfo::exists(nome))
        return;
    for (TGradeKolt *g : grades)
        g->CarregarLayout(nome, fpad_SecaoGrade(this, g));
}

// ---- Show and close

void TF_Padrao::showEvent(QShowEvent *evento)
{
    TfrmBase::showEvent(evento);
    // Show events come again after each hide or restore; the flag limits the sizing and FormShow
    // to the first. It is set before FormShow, so a show event caused inside it does not start it
    // again.
    if (FMostrado)
        return;
    FMostrado = true;
    if (QMdiSubWindow *sub = SubJanela(); sub != nullptr && !sub->isMaximized())
        sub->resize(sub->sizeHint());
    FormShow();
}

void TF_Padrao::FormShow()
{
    if (!AutoSaveGridSettings)
        return;
    try {
        LoadGridSettings();
    } catch (const EKoltErro &) {
        // A layout that cannot be read leaves the grids as designed.
    }
}

void TF_Padrao::FormClose(TCloseAction &)
{
}

void TF_Padrao::AuditarSaida()
{
    // With AuditStr "Clientes" the line reads "Formulário: Clientes || Saída do Formulário
    // Clientes".
    const QString texto = QStringLiteral("Formulário: ") + AuditStr + QStringLiteral(" || Saída do Formulário ")
                          + AuditStr;
    ExecutarAcao(this, [&] {
        AuditarNoPrograma(texto);
    });
}

void TF_Padrao::DoClose(TCloseAction &acao)
{
    if (MenuPai) {
        if (AbreModulo && Despachante() != nullptr)
            Despachante()->DevolverAbridor(MenuPai);
        fpad_HabilitarAbridor(MenuPai);
        if (AuditStr.trimmed().isEmpty())
            AuditStr = fpad_SemEComercial(fpad_CaptionAbridor(MenuPai));
    } else {
        AuditStr = windowTitle();
    }
    // Set before FormClose, so a descendant that leaves acao alone has its window freed.
    acao = caFree;

    for (TConjuntoDados *dados : findChildren<TConjuntoDados *>()) {
        if (!dados->Ativo())
            continue;
        // Each data set is closed in an action of its own, so one that fails is reported and the
        // loop goes on to the next.
        ExecutarAcao(this, [dados] {
            try {
                dados->Fechar();
            } catch (const EKoltErro &) {
                // The clerk is told which table stayed open.
                throw ERecusa(QStringLiteral("Erro !!!"), QStringLiteral("Não foi possivel desativar a tabela [")
                                                              + dados->objectName() + QStringLiteral("]."));
            }
        });
    }

    if (AutoSaveGridSettings && !AutoSaveGridError) {
        // A folder that cannot be written is told once: the next windows
        // no longer try.
        AutoSaveGridError = !ExecutarAcao(this, [this] {
            // ExecutarAcao's result is negated into the flag, so the error must leave this lambda
            // as an exception; swallowed here, the failure would not be remembered.
            try {
                SaveGridSettings();
            } catch (const EKoltErro &erro) {
                throw ERecusa(QStringLiteral("Erro!"),
                              QStringLiteral("Erro [") + erro.Mensagem()
                                  + QStringLiteral("].\n\rVerifique acesso de gravação na pasta informada..."));
            }
        });
    }

    AuditarSaida();
    // Runs when the data sets are closed and the exit is audited, so changing acao decides only
    // what becomes of the window.
    FormClose(acao);
}

void TF_Padrao::closeEvent(QCloseEvent *evento)
{
    // Asked before DoClose, while the data sets are still open: saving afterwards would come too
    // late. On a refusal nothing has been closed or audited.
    if (!ConfirmarAlteracoesPendentes()) {
        evento->ignore();
        return;
    }
    TCloseAction acao = caFree;
    DoClose(acao);
    QMdiSubWindow *sub = SubJanela();
    switch (acao) {
    case caNone:
        evento->ignore();
        return;
    case caHide:
        // Ignoring the event keeps the window alive. FMostrado stays true, so showing it again
        // does not repeat FormShow.
        evento->ignore();
        if (sub != nullptr)
            sub->hide();
        else
            hide();
        return;
    case caMinimize:
        evento->ignore();
        if (sub != nullptr)
            sub->showMinimized();
        else
            showMinimized();
        return;
    case caFree:
        SilenciarConjuntosDados();
        evento->accept();
        // Qt tests this attribute after closeEvent returns and deletes the widget later, so
        // receivers of JanelaFechada still get a living window. The sub-window needs it too, or
        // its empty frame would outlive the window.
        setAttribute(Qt::WA_DeleteOnClose);
        if (sub != nullptr)
            sub->setAttribute(Qt::WA_DeleteOnClose);
        emit JanelaFechada(this);
        return;
    }
}

#include "moc_F_Padrao.cpp"
