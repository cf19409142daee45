/*
 * Collects the options for a report on the largest debtors, checks them, asks for confirmation and
 * then generates, previews and audits it. Tributes and years are picked on two tabs built alike by
 * Pagina, and PreencheLista loads their lines from the database. Each visible list has a parallel
 * list of codes, ListTrib or ListExec, with the same positions; MontaLinhaSQL turns ticks into
 * codes through them. The tributes are loaded on construction, the years when their tab is first
 * opened.
 */
#include "F_MaiorDevedor.h"

#include "AcaoJanela.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ControleProgressoJanela.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "ImagensPadrao.h"
#include "JanelasImpressao.h"
#include "MaioresDevedores.h"
#include "PaginasPreparadas.h"
#include "RelatorioLayout.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <limits>

namespace {

// Title shared by the messages and questions that btnImprimirClick shows.
const QString maijan_Titulo = QStringLiteral("Imprimir Maiores Devedores");

// The years of the register's debts and of the property-tax and
// services-tax carnês.
const QString maijan_SQLExercicios = QStringLiteral(
    "select distinct cast(D004 as varchar(6)) as ANO from KOLT_LDIVIDA where D004 is not null\n"
    "union\n"
    "select distinct cast(substring(COMPETENCIA from 1 for 4) as varchar(6)) from IPTU_CARNES where COMPETENCIA is not null\n"
    "union\n"
    "select distinct cast(substring(COMPETENCIA from 1 for 4) as varchar(6)) from PONF_CARNES where COMPETENCIA is not null\n"
    "order by 1");

} // namespace

TF_MaiorDevedor::TF_MaiorDevedor(QWidget *pai)
    : TF_Padrao(QStringLiteral("Maiores Devedores"), pai)
{
    setObjectName(QStringLiteral("F_MaiorDevedor"));
    resize(387, 473);
    // The minimum is larger than the size set just before, so the window opens no smaller than 395
    // by 500.
    setMinimumSize(395, 500);
    auto *layout = new QVBoxLayout(this);

    auto *grpNumero = new QGroupBox(QStringLiteral("Número de Devedores"), this);
    auto *linhaNumero = new QHBoxLayout(grpNumero);
    edtNumeroDevedores = new QLineEdit(grpNumero);
    edtNumeroDevedores->setObjectName(QStringLiteral("edtNumeroDevedores"));
    // The validator refuses letters and negative numbers but lets the field stay empty, so
    // btnImprimirClick still has to deal with a missing number.
    edtNumeroDevedores->setValidator(new QIntValidator(0, std::numeric_limits<int>::max(), edtNumeroDevedores));
    linhaNumero->addWidget(edtNumeroDevedores);
    layout->addWidget(grpNumero);

    auto *grpTipo = new QGroupBox(QStringLiteral("Tipo de Relatório"), this);
    auto *linhaTipo = new QHBoxLayout(grpTipo);
    rdgTipoRelatorio = new QButtonGroup(this);
    const QStringList tipos{QStringLiteral("Analítico"), QStringLiteral("Sintético")};
    for (int i = 0; i < tipos.size(); ++i) {
        auto *item = new QRadioButton(tipos[i], grpTipo);
        // The ids follow the order of the texts: 0 is "Analítico" and 1 is "Sintético", the value
        // btnImprimirClick compares with.
        rdgTipoRelatorio->addButton(item, i);
        linhaTipo->addWidget(item);
    }
    rdgTipoRelatorio->button(0)->setChecked(true);
    layout->addWidget(grpTipo);

    auto *grpHonorario = new QGroupBox(QStringLiteral("Honorário (em %)"), this);
    auto *linhaHonorario = new QHBoxLayout(grpHonorario);
    edtHonorario = new QSpinBox(grpHonorario);
    edtHonorario->setObjectName(QStringLiteral("edtHonorario"));
    edtHonorario->setRange(0, 100);
    edtHonorario->setValue(10);
    linhaHonorario->addWidget(edtHonorario);
    layout->addWidget(grpHonorario);

    auto *grpOpcoes = new QGroupBox(QStringLiteral("Opções"), this);
    auto *gradeOpcoes = new QGridLayout(grpOpcoes);
    const QStringList opcoes{QStringLiteral("Exibir Honorários"), QStringLiteral("Utilizar Dívidas da Origem"),
                             QStringLiteral("Utilizar Dívidas Não Ajuizadas"), QStringLiteral("Utilizar Dívidas Ajuizadas")};
    for (int i = 0; i < opcoes.size(); ++i) {
        auto *caixa = new QCheckBox(opcoes[i], grpOpcoes);
        // Fees and debts not in court start ticked. btnImprimirClick reads these boxes by
        // position, so a new option belongs at the end, or the indexes there must change too.
        caixa->setChecked(i == 0 || i == 2);
        ckgOpcoes.append(caixa);
        gradeOpcoes->addWidget(caixa, i, 0);
    }
    layout->addWidget(grpOpcoes);

    pgcTributosExercicios = new QTabWidget(this);
    pgcTributosExercicios->setObjectName(QStringLiteral("pgcTributosExercicios"));
    // Pagina creates the widgets and stores them in the members passed by reference, so
    // chkTributos, lstTributos and the buttons are null or unset until this call returns.
    pgcTributosExercicios->addTab(Pagina(QStringLiteral("Todos os Tributos"), chkTributos, lstTributos, btnMarcarTodos,
                                         btnDesmarcar, SelecionadoTodosTributo),
                                  QStringLiteral("&Tributos"));
    pgcTributosExercicios->addTab(Pagina(QStringLiteral("Todos os Exercícios"), chkExercicios, lstExercicios,
                                         btnMarcarExercicio, btnDesmarcarExercicio, SelecionadoTodosExercicio),
                                  QStringLiteral("&Exercícios"));
    layout->addWidget(pgcTributosExercicios);

    auto *botoes = new QHBoxLayout;
    btnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    ImgBotao(btnImprimir, 32);
    ImgBotao(btnFechar, 24);
    botoes->addStretch();
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);

    // The first load comes before the tab signal is connected. Adding the first tab already emits
    // currentChanged, and connecting earlier would run the handler while the window is half built.
    PreencheLista(lstTributos);
    connect(pgcTributosExercicios, &QTabWidget::currentChanged, this,
            [this] { ExecutarAcao(this, [this] { pgcTributosExerciciosChange(); }, windowTitle()); });
    connect(btnImprimir, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnImprimirClick(); }, windowTitle()); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { close(); });
}

// Builds one tab: a box for "all", a list and two buttons that tick or untick every line. The
// widgets go back through the reference parameters, and selecionadoTodos must be a variable that
// lives as long as the window, because the handlers keep its address.
QWidget *TF_MaiorDevedor::Pagina(const QString &titulo, QCheckBox *&todos, QListWidget *&lista, QPushButton *&marcar,
                                 QPushButton *&desmarcar, bool &selecionadoTodos)
{
    auto *pagina = new QWidget(this);
    auto *layout = new QVBoxLayout(pagina);
    todos = new QCheckBox(titulo, pagina);
    todos->setChecked(true);
    lista = new QListWidget(pagina);
    // The "all" box starts ticked, so the list and both buttons start disabled to match; the
    // toggled handler keeps them opposite to the box from then on.
    lista->setEnabled(false);
    marcar = new QPushButton(QStringLiteral("Marcar Todos"), pagina);
    desmarcar = new QPushButton(QStringLiteral("Desmarcar Todos"), pagina);
    marcar->setEnabled(false);
    desmarcar->setEnabled(false);
    ImgBotao(marcar, 1);
    ImgBotao(desmarcar, 40);
    layout->addWidget(todos);
    layout->addWidget(lista);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(marcar);
    botoes->addWidget(desmarcar);
    layout->addLayout(botoes);
    // The handlers run long after this method returns, so they capture copies of the pointers and
    // not the reference parameters.
    QListWidget *l = lista;
    QPushButton *m = marcar;
    QPushButton *d = desmarcar;
    bool *flag = &selecionadoTodos;
    connect(todos, &QCheckBox::toggled, this, [l, m, d, flag](bool marcado) {
        l->setEnabled(!marcado);
        m->setEnabled(!marcado);
        d->setEnabled(!marcado);
        *flag = marcado;
    });
    connect(marcar, &QPushButton::clicked, this, [l, flag] {
        *flag = true;
        MarcarTodos(true, l);
    });
    connect(desmarcar, &QPushButton::clicked, this, [l, flag] {
        *flag = false;
        MarcarTodos(false, l);
    });
    return pagina;
}

// Needs no window state, which is why the handlers above can call it without capturing this.
void TF_MaiorDevedor::MarcarTodos(bool marcar, QListWidget *lista)
{
    for (int i = 0; i < lista->count(); ++i)
        lista->item(i)->setCheckState(marcar ? Qt::Checked : Qt::Unchecked);
}

// The list pointer decides which query runs: lstExercicios loads the years, anything else the
// tributes. The visible lines and the parallel codes are cleared and refilled together, since
// MontaLinhaSQL matches them by position. Reloading loses earlier ticks, because every line ends
// up ticked.
void TF_MaiorDevedor::PreencheLista(QListWidget *lista)
{
    lista->clear();
    TConsulta consulta(AliasPadrao);
    // The union in the year query removes repeated years across its three tables, and a
    // COMPETENCIA beginning with 2024 counts as the year 2024.
    if (lista == lstExercicios) {
        ListExec.clear();
        consulta.Preparar(maijan_SQLExercicios);
        consulta.Executar();
        while (consulta.Proximo()) {
            const QString ano = consulta.Valor(0).toString().trimmed();
            lista->addItem(ano);
            ListExec.append(ano);
        }
    } else {
        ListTrib.clear();
        consulta.Preparar(QStringLiteral("select TRIBUTO, DESCRICAO from ZEQ_TRIBUTOS order by TRIBUTO"));
        consulta.Executar();
        while (consulta.Proximo()) {
            // The description is what the clerk sees, while the code goes into ListTrib at the
            // same position.
            lista->addItem(consulta.Valor(1).toString().trimmed());
            ListTrib.append(consulta.Valor(0).toString().trimmed());
        }
    }
    for (int i = 0; i < lista->count(); ++i)
        lista->item(i)->setFlags(lista->item(i)->flags() | Qt::ItemIsUserCheckable);
    MarcarTodos(true, lista);
}

// Loads a tab's list only while its code list is empty, so moving between the tabs keeps the
// clerk's ticks. A query that returned no rows is run again at the next visit.
void TF_MaiorDevedor::pgcTributosExerciciosChange()
{
    if (pgcTributosExercicios->currentIndex() == 0 && ListTrib.isEmpty())
        PreencheLista(lstTributos);
    else if (pgcTributosExercicios->currentIndex() == 1 && ListExec.isEmpty())
        PreencheLista(lstExercicios);
}

// Fills the two code lists and appends a line to erro for each restricted list with no tick, so
// one message can report both problems. The caller must pass erro empty and stop if it comes back
// with text.
void TF_MaiorDevedor::MontaLinhaSQL(QStringList &tributos, QStringList &exercicios, QString &erro) const
{
    const auto marcados = [](const QListWidget *lista, const QStringList &entradas, bool todos) {
        QStringList lidos;
        for (int i = 0; i < lista->count() && i < entradas.size(); ++i)
            if (todos || lista->item(i)->checkState() == Qt::Checked)
                lidos.append(entradas[i]);
        return lidos;
    };
    if (!SelecionadoTodosTributo && !chkTributos->isChecked()) {
        tributos = marcados(lstTributos, ListTrib, false);
        if (tributos.isEmpty())
            erro += QStringLiteral("Nenhum tributo selecionado!\r\n");
    }
    if (!SelecionadoTodosExercicio && !chkExercicios->isChecked()) {
        exercicios = marcados(lstExercicios, ListExec, false);
        if (exercicios.isEmpty())
            erro += QStringLiteral("Nenhum exercício selecionado!\r\n");
    }
    // With the "all" box ticked every loaded code is passed on by name, and an empty list is not
    // an error here.
    if (chkExercicios->isChecked())
        exercicios = marcados(lstExercicios, ListExec, true);
    if (chkTributos->isChecked())
        tributos = marcados(lstTributos, ListTrib, true);
}

// The checks run from cheap to costly: options first, then ticks, then the two questions, and only
// then the database work. Each early return leaves the window as it was, so the clerk can correct
// the choices and try again.
void TF_MaiorDevedor::btnImprimirClick()
{
    TOpcoesMaioresDevedores opcoes;
    opcoes.ExibirHonorarios = ckgOpcoes[0]->isChecked();
    opcoes.Origem = ckgOpcoes[1]->isChecked();
    opcoes.NaoAjuizadas = ckgOpcoes[2]->isChecked();
    opcoes.Ajuizadas = ckgOpcoes[3]->isChecked();
    opcoes.Sintetico = rdgTipoRelatorio->checkedId() == 1;
    opcoes.Honorario = edtHonorario->value();
    opcoes.Numero = TMaioresDevedores::NumeroDevedores(edtNumeroDevedores->text());
    // At least one of the three debt sources is required; ticking only "Exibir Honorários" selects
    // no debts and stops here.
    if (!opcoes.Origem && !opcoes.NaoAjuizadas && !opcoes.Ajuizadas) {
        Dialogos().Mensagem(maijan_Titulo, QStringLiteral("Deve-se indicar ao menos uma das opções de dívidas a listar."),
                            IDialogos::TIcone::Informacao);
        return;
    }
    const bool restringeTributos = !SelecionadoTodosTributo && !chkTributos->isChecked();
    const bool restringeAnos = !SelecionadoTodosExercicio && !chkExercicios->isChecked();
    if (restringeTributos || restringeAnos || chkExercicios->isChecked()) {
        QString erro;
        MontaLinhaSQL(opcoes.Tributos, opcoes.Exercicios, erro);
        if (!erro.isEmpty()) {
            Dialogos().Mensagem(maijan_Titulo, erro, IDialogos::TIcone::Aviso);
            return;
        }
    }
    // A number below 1 stands for no limit, so the clerk is asked before a report on every debtor
    // is made.
    if (opcoes.Numero < 1 && !Dialogos().Pergunta(maijan_Titulo, QStringLiteral("Gerar para todos os devedores?")))
        return;
    if (!Dialogos().Pergunta(maijan_Titulo, QStringLiteral("Este processo será demorado,\r\nDeseja continuar mesmo assim?")))
        return;
    opcoes.Origens = TOrigensDevedores::Ler();
    TMaioresDevedores relatorio(opcoes);
    TControleProgressoJanela progresso(this, QStringLiteral("Processando..."));
    // When Gerar returns false the method ends with neither a preview nor an audit entry.
    if (!relatorio.Gerar(progresso))
        return;
    JanelasImpressao()->Visualizar(relatorio.Relatorio().PrepararPaginas());
    // The audit follows the preview, so an exception while the pages are prepared or shown leaves
    // no entry.
    relatorio.Auditar();
}
