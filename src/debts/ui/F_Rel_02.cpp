/*
 * Builds the window that lists one taxpayer's debts in a grouped grid and prints them as the grid
 * or as a paged report. A chosen person goes through EscolherPessoa, which stamps the server time,
 * loads FDebitos and refreshes the buttons. The grid shows FDebitos' own model, so a load changes
 * the screen without a new setModel. Printing reads the same FPessoa, FNome, FDebitos and FAgora,
 * so it depends on that earlier load.
 */
#include "F_Rel_02.h"

#include "AcaoJanela.h"
#include "Dialogos.h"
#include "JanelasImpressao.h"
#include "PaginasPreparadas.h"
#include "RelDebitosContribuinte.h"
#include "RelatorioLayout.h"
#include "FuncoesDatas.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "PegarPessoa.h"
#include "PegarPessoa1.h"
#include "ResumoGrade.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TF_Rel_02::TF_Rel_02(QWidget *pai) : TF_Padrao(QStringLiteral("Relatório de Débitos por Contribuinte"), pai)
{
    setObjectName(QStringLiteral("F_Rel_02"));
    AutoSaveGridSettings = false;
    resize(900, 560);

    btnNome = new QPushButton(QStringLiteral("Nome"), this);
    ImgBotao(btnNome, 37);
    edtNome = new QLineEdit(this);
    edtNome->setReadOnly(true);
    grdDebitos = new TGradeKolt(this);
    grdDebitos->setObjectName(QStringLiteral("grdDebitos"));
    grdDebitos->setModel(&FDebitos.Debitos());
    grdDebitos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDebitos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDebitos->DefinirAgrupamento({{QStringLiteral("INSCRICAO_ORIGEM"), false}, {QStringLiteral("MODULO"), false},
                                    {QStringLiteral("TRIBUTO"), false}});
    TResumoGrade soma;
    soma.Campo = QStringLiteral("VALOR");
    soma.Formato = QStringLiteral(",0.00");
    grdDebitos->DefinirResumos({soma});

    btnExpandir = new QPushButton(QStringLiteral("Expandir"), this);
    btnRetrair = new QPushButton(QStringLiteral("Retrair"), this);
    btnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    ImgBotao(btnImprimir, 32);
    auto *menu = new QMenu(btnImprimir);
    QAction *consulta = menu->addAction(QStringLiteral("&Consulta"));
    QAction *relatorio = menu->addAction(QStringLiteral("&Relatório"));
    btnImprimir->setMenu(menu);
    auto *btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    ImgBotao(btnFechar, 24);

    auto *nome = new QHBoxLayout;
    nome->addWidget(btnNome);
    nome->addWidget(edtNome, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnExpandir);
    botoes->addWidget(btnRetrair);
    botoes->addWidget(btnImprimir);
    botoes->addStretch();
    botoes->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(nome);
    layout->addWidget(grdDebitos, 1);
    layout->addLayout(botoes);

    connect(btnNome, &QPushButton::clicked, this, &TF_Rel_02::btnNomeClick);
    connect(btnExpandir, &QPushButton::clicked, grdDebitos, &TGradeKolt::ExpandirTudo);
    connect(btnRetrair, &QPushButton::clicked, grdDebitos, &TGradeKolt::RetrairTudo);
    connect(consulta, &QAction::triggered, this, &TF_Rel_02::Consulta);
    connect(relatorio, &QAction::triggered, this, [this] {
        const int escolha = Dialogos().Escolher(QStringLiteral("Pesquisar por"), QStringLiteral("Pesquisar por"),
                                                {QStringLiteral("Proprietário"), QStringLiteral("Compromissário")});
        // A negative answer means the choice was given up. Otherwise the index follows the order
        // of the options: 0 is Proprietário and gives Relatorio(false), 1 is Compromissário and
        // gives Relatorio(true).
        if (escolha >= 0)
            Relatorio(escolha == 1);
    });
    connect(btnFechar, &QPushButton::clicked, this, &TF_Padrao::FecharJanela);
    Botoes();
}

TF_Rel_02::~TF_Rel_02() = default;

void TF_Rel_02::btnNomeClick()
{
    ExecutarAcao(this, [this] {
        TPegarPessoa &picker = PegarPessoa1();
        // The picker starts on the taxpayer already shown; FPessoa is -1 until one has been
        // chosen.
        picker.SetCodigo(FPessoa);
        if (picker.Executar())
            EscolherPessoa(picker.Codigo(), picker.Nome());
    });
}

void TF_Rel_02::EscolherPessoa(int pessoa, const QString &nome)
{
    FPessoa = pessoa;
    FNome = nome;
    edtNome->setText(nome);
    // The moment is taken before the load and kept, so that the report made later uses the same
    // reference time as the list on screen.
    FAgora = ServerNow();
    FDebitos.Carregar(pessoa, FAgora);
    grdDebitos->ExpandirTudo();
    Botoes();
}

void TF_Rel_02::Botoes()
{
    // Runs at the end of the constructor, when the list is still empty, and again after a load.
    const bool temLinhas = FDebitos.Debitos().rowCount() > 0;
    btnExpandir->setVisible(temLinhas);
    btnRetrair->setVisible(temLinhas);
    btnImprimir->setEnabled(temLinhas);
}

// Depends on the summary set on VALOR in the constructor; the result is the footer's formatted
// text, not a number.
QString TF_Rel_02::TotalRodape() const
{
    return grdDebitos->TextoRodape(QStringLiteral("VALOR"));
}

void TF_Rel_02::Consulta()
{
    ExecutarAcao(this, [this] {
        // Groups the clerk collapsed are opened first, because the print is made from this very
        // grid.
        grdDebitos->ExpandirTudo();
        PrintGrid(*grdDebitos, FDebitos.TituloConsulta(FNome), QString(), true, 0);
    });
}

void TF_Rel_02::Relatorio(bool compromissario)
{
    if (compromissario && FPessoa < 0) {
        Dialogos().Mensagem(QStringLiteral("Atenção"), QStringLiteral("Compromissário não foi preenchido"),
                            IDialogos::TIcone::Aviso);
        return;
    }
    ExecutarAcao(this, [&] {
        // FAgora is invalid until a taxpayer has been listed; the current server time then takes
        // its place.
        TQ_Rel_02 relatorio(FPessoa, compromissario, FDebitos, FAgora.isValid() ? FAgora : ServerNow());
        JanelasImpressao()->Visualizar(relatorio.Relatorio().PrepararPaginas());
    });
}

#include "moc_F_Rel_02.cpp"
