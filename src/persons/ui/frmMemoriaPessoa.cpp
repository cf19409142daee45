/*
 * Lists the recorded changes of one person in a grid that can be filtered, grouped and printed.
 * Each reading goes through DefinirMemoriaPessoa, which receives the person's id and a condition,
 * empty at first and later taken from the filter composer. FFiltro keeps the last condition that
 * opened successfully; when a new one fails, btnFiltrarClick reopens the list with it. The
 * composer is a member, so its setup is done once per window and its text is still there for
 * printing.
 */
#include "frmMemoriaPessoa.h"

#include "AcaoJanela.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "GradeKolt.h"
#include "ImprimirGrade.h"
#include "MemoriaPessoa.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Declares to the composer the memory's fields and the value tables of
// field names and of the users who have memory rows.
void frmmem_ConfigurarFiltro(TConstrutorDeFiltro &construtor, const QString &conexao)
{
    // Fields and value tables are both emptied first, so running the setup again after a failure
    // halfway leaves no duplicates.
    construtor.LimpaCampos();
    construtor.ListaTabelas.clear();
    construtor.SetMode(TConstrutorDeFiltro::moSQL);
    construtor.SetExibeLimite(false);
    construtor.AddTabela(QStringLiteral("TABSIMNAO"), QStringLiteral("Não"), u'N', QStringLiteral("0"));
    construtor.AddTabela(QStringLiteral("TABSIMNAO"), QStringLiteral("Sim"), u'N', QStringLiteral("1"));
    // A field name serves as both the label the clerk picks and the value compared with DS_CAMPO.
    for (const QString &campo : CamposMemoriaPessoa())
        construtor.AddTabela(QStringLiteral("TABCAMPO"), campo, u'C', campo);

    // Users without memory rows are left out by the exists clause, as choosing one could not find
    // anything. The list is sorted by its second column, the name.
    TConsulta usuarios(conexao);
    usuarios.Preparar(QStringLiteral(
        "select U.CODIGO_USUARIO, U.NOME from UVE_USUARIOS U\n"
        "where exists (select PM.ID_PESSOA_MEM from ROJ_PESSOA_MEM PM where U.CODIGO_USUARIO = PM.ID_USUARIO)\n"
        "order by 2"));
    usuarios.Executar();
    // The clerk sees the name, column 1, while the condition gets the code, column 0.
    while (usuarios.Proximo())
        construtor.AddTabela(QStringLiteral("TABUSUARI"), usuarios.Valor(1).toString().trimmed(), u'C',
                             usuarios.Valor(0).toString());

    const QString normal = QStringLiteral("ECNORMAL");
    construtor.AddCampos(QStringLiteral("PM.DS_CAMPO"), QStringLiteral("Campo"), u'C', 100, 0, QStringLiteral("TABCAMPO"),
                         normal);
    construtor.AddCampos(QStringLiteral("PM.VALOR_ANTERIOR"), QStringLiteral("Valor Anterior"), u'C', 255, 0,
                         QStringLiteral("nil"), normal);
    construtor.AddCampos(QStringLiteral("PM.VALOR_ATUAL"), QStringLiteral("Valor Novo"), u'C', 255, 0,
                         QStringLiteral("nil"), normal);
    // Declared as 'C' like the values of TABUSUARI, which are added as text, although the grid's
    // own ID_USUARIO field is an Int.
    construtor.AddCampos(QStringLiteral("PM.ID_USUARIO"), QStringLiteral("Usuário"), u'C', 15, 0,
                         QStringLiteral("TABUSUARI"), normal);
    construtor.AddCampos(QStringLiteral("PM.DT_HR_ALTERACAO"), QStringLiteral("Data da Alteração"), u'D', 0, 0,
                         QStringLiteral("nil"), normal);
}

} // namespace

TfrmMemoriaPessoa::TfrmMemoriaPessoa(int idPessoa, const QString &cabecalho, QWidget *pai)
    : QDialog(pai)
    , FIdPessoa(idPessoa)
{
    setWindowTitle(QStringLiteral("Memória do Registro Corrente"));
    resize(900, 480);
    // The field list is fixed here while the SQL comes later from DefinirMemoriaPessoa, so the
    // names must match the columns that query returns. The fields created with false are the ids,
    // kept out of the clerk's view.
    FMemoria = new TConjuntoDados(QStringLiteral("qryMemoria"), this);
    FMemoria->DefinirConexao(AliasPadrao);
    FMemoria->AdicionarCampo(
        NovoCampo(QStringLiteral("ID_PESSOA_MEM"), QMetaType::Int, QStringLiteral("Id. Pessoa Memória"), false));
    FMemoria->AdicionarCampo(NovoCampo(QStringLiteral("ID_PESSOA"), QMetaType::Int, QStringLiteral("Id. Pessoa"), false));
    FMemoria->AdicionarCampo(NovoCampo(QStringLiteral("ID_USUARIO"), QMetaType::Int, QStringLiteral("Id Usuário"), false));
    FMemoria->AdicionarCampo(NovoCampo(QStringLiteral("DS_CAMPO"), QMetaType::QString, QStringLiteral("Campo"), true, 100));
    FMemoria->AdicionarCampo(NovoCampo(QStringLiteral("USUARIO"), QMetaType::QString, QStringLiteral("Usuário"), true, 15));
    FMemoria->AdicionarCampo(
        NovoCampo(QStringLiteral("VALOR_ANTERIOR"), QMetaType::QString, QStringLiteral("Valor Anterior"), true, 255));
    FMemoria->AdicionarCampo(
        NovoCampo(QStringLiteral("VALOR_ATUAL"), QMetaType::QString, QStringLiteral("Valor Novo"), true, 255));
    FMemoria->AdicionarCampo(
        NovoCampo(QStringLiteral("DT_HR_ALTERACAO"), QMetaType::QDateTime, QStringLiteral("Data da Alteração")));

    lbCabecalho = new QLabel(cabecalho, this);
    Grade = new TGradeKolt(this);
    Grade->setModel(FMemoria);
    Grade->DefinirPainelAgrupamento(true);
    btnFiltrar = new QPushButton(QStringLiteral("Filtra&r"), this);
    btnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnExpandir = new QPushButton(QStringLiteral("Expandir Tudo"), this);
    btnRetrair = new QPushButton(QStringLiteral("Contrair Tudo"), this);

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnExpandir);
    botoes->addWidget(btnRetrair);
    botoes->addStretch();
    botoes->addWidget(btnFiltrar);
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnFechar);
    auto *principal = new QVBoxLayout(this);
    principal->addWidget(lbCabecalho);
    principal->addWidget(Grade, 1);
    principal->addLayout(botoes);

    connect(btnFiltrar, &QPushButton::clicked, this, [this] { btnFiltrarClick(); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnExpandir, &QPushButton::clicked, this, [this] { Grade->ExpandirTudo(); });
    connect(btnRetrair, &QPushButton::clicked, this, [this] { Grade->RetrairTudo(); });
}

void TfrmMemoriaPessoa::showMemoria(int AIDPessoa, const QString &ACabecalho)
{
    // The window lives on this stack and exec() blocks until it is closed, so nothing is left to
    // free.
    TfrmMemoriaPessoa janela(AIDPessoa, ACabecalho);
    janela.exec();
}

void TfrmMemoriaPessoa::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // The first reading waits until the window is shown. Show events can come again, for instance
    // after a minimised window is restored; the test then keeps the open list, its filter and its
    // position.
    if (!FMemoria->Ativo())
        Abrir(QString());
}

void TfrmMemoriaPessoa::Abrir(const QString &filtro)
{
    // Closing comes before the new SQL is set. If a step throws, the lines after it are skipped
    // and FFiltro keeps its former value.
    ExecutarAcao(nullptr, [&] {
        FMemoria->Fechar();
        DefinirMemoriaPessoa(*FMemoria, FIdPessoa, filtro);
        FMemoria->Abrir();
        FFiltro = filtro;
    }, QStringLiteral("Erro"));
}

void TfrmMemoriaPessoa::btnFiltrarClick()
{
    // The outcome is kept because a failure may come after the list was closed; false leads to the
    // reopening at the end.
    const bool filtrada = ExecutarAcao(
        this,
        [this] {
            try {
                // The flag is set after the setup has succeeded, so a failed one, such as a user
                // query that broke, is tried again at the next click.
                if (!FFiltroConfigurado) {
                    frmmem_ConfigurarFiltro(FConstrutor, AliasPadrao);
                    FFiltroConfigurado = true;
                }
                // When the composer returns false the action ends normally: the list was not
                // closed yet and stays as it is, with no warning.
                if (!FConstrutor.Executar())
                    return;
                FMemoria->Fechar();
                DefinirMemoriaPessoa(*FMemoria, FIdPessoa, FConstrutor.LinhaRetornoSQL.trimmed());
                FMemoria->Abrir();
                // Stored after Abrir() has worked. Set any earlier, a broken condition would
                // replace the good one, and the reopening below would fail on it again.
                FFiltro = FConstrutor.LinhaRetornoSQL.trimmed();
            } catch (const EKoltErro &) {
                // Any failure here is the composed filter's.
                throw ERecusa(QStringLiteral("Atenção"), QStringLiteral("Construção de Filtro Inválido! "));
            }
        },
        QString(), IDialogos::TIcone::Aviso);
    // The list comes back with the condition that held before.
    if (!filtrada)
        Abrir(FFiltro);
}

void TfrmMemoriaPessoa::btnImprimirClick()
{
    ExecutarAcao(nullptr, [&] {
        // Printing starts from the grid and runs no query here; LinhaApres, taken from the
        // composer, accompanies it as text.
        PrintGrid(*Grade, QStringLiteral("Consulta de Memória do Registro Corrente"), FConstrutor.LinhaApres, false, 0);
    }, QStringLiteral("Erro"));
}
