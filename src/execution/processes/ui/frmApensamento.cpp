/*
 * A modal picker lists the processes that can be attached to a master process and passes the
 * ticked ones to ApensamentoProcessos, which finds the candidates and does the attaching. The rows
 * live in an in-memory dataset, FLista, that the grid edits directly, so the tick column is the
 * only record of the choice. Ler refills it whenever the search criterion changes, Contar keeps
 * the footer in step with the ticks, and ConfirmarClick collects the ticked ids. Column order
 * matters: the tick is column 0, and the other fields follow the order in which Ler writes them.
 */
#include "frmApensamento.h"

#include "AcaoJanela.h"
#include "ApensamentoProcessos.h"
#include "CheckColuna.h"
#include "ConjuntoDados.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Name of the tick field, used for defining it, styling its column and reading or writing the
// mark.
const QString apensjan_Selecionar = QStringLiteral("SELECIONAR");

// Adds a field to the dataset definition. Fields of type Double are taken as money here: they get
// the R$ format and right alignment, while other types keep the defaults.
void apensjan_Campo(TConjuntoDados &dados, const QString &nome, QMetaType::Type tipo, const QString &rotulo)
{
    TCampo campo = NovoCampo(nome, tipo, rotulo);
    if (tipo == QMetaType::Double) {
        campo.FormatoExibicao = QStringLiteral("R$ ,0.00");
        campo.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
    }
    dados.AdicionarCampo(campo);
}

} // namespace

// The debtor and master ids arrive as text and are converted once; text that is not a number
// becomes 0. The header labels show the texts as they were received.
TF_Apensamento::TF_Apensamento(const QString &protocolo, const QString &processo, const QString &devedor,
                               const QString &idMestre, const QString &inscricao, QWidget *pai)
    : QDialog(pai), FProcesso(processo), FInscricao(inscricao), FDevedor(devedor.toInt()), FMestre(idMestre.toInt()),
      FLista(std::make_unique<TConjuntoDados>(QStringLiteral("Candidatos")))
{
    setWindowTitle(QStringLiteral("Apensamento"));
    resize(980, 520);
    auto *layout = new QVBoxLayout(this);
    auto *cabecalho = new QGroupBox(this);
    auto *cab = new QHBoxLayout(cabecalho);
    cab->addWidget(new QLabel(QStringLiteral("ID Execução: ") + idMestre, cabecalho));
    cab->addWidget(new QLabel(QStringLiteral("Protocolo / Ano: ") + protocolo, cabecalho));
    cab->addWidget(new QLabel(QStringLiteral("Processo de Execução / Ano: ") + processo, cabecalho));
    cab->addWidget(new QLabel(QStringLiteral("Inscrição de Origem: ") + inscricao, cabecalho));
    layout->addWidget(cabecalho);
    auto *por = new QGroupBox(QStringLiteral("Apensar por"), this);
    auto *porLayout = new QHBoxLayout(por);
    rbInscricao = new QRadioButton(QStringLiteral("Inscrição"), por);
    rbContribuinte = new QRadioButton(QStringLiteral("Contribuinte"), por);
    rbInscricao->setChecked(true);
    porLayout->addWidget(rbInscricao);
    porLayout->addWidget(rbContribuinte);
    porLayout->addStretch();
    layout->addWidget(por);
    grdProcessos = new TGradeKolt(this);
    layout->addWidget(grdProcessos, 1);
    auto *rodape = new QHBoxLayout;
    lbContador = new QLabel(this);
    rodape->addWidget(lbContador);
    rodape->addStretch();
    btnConfirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    btnCancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    ImgBotao(btnConfirmar, 42);
    ImgBotao(btnCancelar, 24);
    rodape->addWidget(btnConfirmar);
    rodape->addWidget(btnCancelar);
    layout->addLayout(rodape);

    TConjuntoDados &l = *FLista;
    // This sequence fixes the column positions. Ler writes by position, and both Contar and the
    // "select all" box take column 0 as the tick, so a new field has to be added here and in Ler
    // at the same place.
    apensjan_Campo(l, apensjan_Selecionar, QMetaType::Bool, QStringLiteral("Selecionar"));
    apensjan_Campo(l, QStringLiteral("ID_EXECUCAO"), QMetaType::Int, QStringLiteral("ID Execução"));
    apensjan_Campo(l, QStringLiteral("VARA"), QMetaType::QString, QStringLiteral("Vara"));
    apensjan_Campo(l, QStringLiteral("PROTOCOLO"), QMetaType::QString, QStringLiteral("Protocolo/Ano"));
    apensjan_Campo(l, QStringLiteral("PROCESSO"), QMetaType::QString, QStringLiteral("Processo Execução/Ano"));
    apensjan_Campo(l, QStringLiteral("SUBEXECUCAO"), QMetaType::QString, QStringLiteral("SubExecução"));
    apensjan_Campo(l, QStringLiteral("SEQUENCIA"), QMetaType::QString, QStringLiteral("Sequencia"));
    apensjan_Campo(l, QStringLiteral("PROCURADOR"), QMetaType::QString, QStringLiteral("Procurador"));
    apensjan_Campo(l, QStringLiteral("INSCRICAO"), QMetaType::QString, QStringLiteral("Inscrição Origem"));
    apensjan_Campo(l, QStringLiteral("MODULO"), QMetaType::QString, QStringLiteral("Modulo"));
    apensjan_Campo(l, QStringLiteral("CONTRIBUINTE"), QMetaType::QString, QStringLiteral("Contribuinte"));
    apensjan_Campo(l, QStringLiteral("VALOR"), QMetaType::Double, QStringLiteral("Vl. Atualizado"));
    l.CriarDados();
    grdProcessos->setModel(&l);
    grdProcessos->DefinirEstiloColuna(apensjan_Selecionar, TGradeKolt::TEstiloColuna::MarcacaoEditavel);
    chkTodos = new QCheckBox(grdProcessos);
    new TCheckColuna(chkTodos, 0, grdProcessos);
    // The first load comes before the connections below, so filling the rows does not call Contar
    // through dataChanged; Ler updates the counter itself at the end.
    Ler();

    // The two radio buttons exclude each other, so watching one is enough: it toggles in both
    // directions. Connecting both would load the list twice for each change.
    connect(rbInscricao, &QRadioButton::toggled, this, [this] { ExecutarAcao(this, [this] { Ler(); }); });
    // clicked reacts to the user only. With toggled, the setChecked(false) in Ler would also run
    // this loop over the rows just loaded.
    connect(chkTodos, &QCheckBox::clicked, this, [this](bool marcar) {
        for (int i = 0; i < FLista->Quantidade(); ++i)
            Marcar(i, marcar);
    });
    // Catches the ticks made directly in the grid, which do not pass through Marcar.
    connect(FLista.get(), &QAbstractItemModel::dataChanged, this, [this] { Contar(); });
    connect(btnConfirmar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { ConfirmarClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Members are destroyed before the child widgets, so FLista goes away while the grid still exists.
// Detaching the model first keeps the grid from holding a dataset about to be deleted.
TF_Apensamento::~TF_Apensamento()
{
    grdProcessos->setModel(nullptr);
}

// Rebuilds the list from scratch, so ticks made under the previous criterion are lost. Candidates
// come by inscription or by debtor, depending on the radio button, and each row starts unticked.
void TF_Apensamento::Ler()
{
    TConjuntoDados &l = *FLista;
    l.CriarDados();
    const QList<int> ids =
        ApensamentoProcessos::Candidatos(FMestre, FInscricao, FDevedor, rbContribuinte->isChecked());
    for (const ApensamentoProcessos::TLinhaApensamento &v : ApensamentoProcessos::Linhas(ids)) {
        l.Adicionar();
        // Same order as the fields defined in the constructor: the tick at 0, the id at 1, and so
        // on up to the value at 11.
        const QVariantList valores{false, v.IdExecucao, v.Vara, v.Protocolo, v.Processo, v.SubExecucao, v.Sequencia,
                                   v.Procurador, v.Inscricao, v.Modulo, v.Contribuinte, v.ValorAtualizado};
        for (int i = 0; i < valores.size(); ++i)
            l.DefinirValor(i, valores.at(i));
        l.Gravar();
    }
    l.Primeiro();
    // The new rows are all unticked, so the box for all of them must not stay ticked.
    chkTodos->setChecked(false);
    Contar();
}

// Sets the tick of one row, counted from 0 in dataset order. The cursor goes to the first row and
// advances linha times, so row 3 takes three steps, and it stays on that row afterwards.
void TF_Apensamento::Marcar(int linha, bool marcar)
{
    TConjuntoDados &l = *FLista;
    l.Primeiro();
    for (int i = 0; i < linha; ++i)
        l.Proximo();
    l.Editar();
    l.DefinirValor(apensjan_Selecionar, marcar);
    l.Gravar();
    Contar();
}

// Reads through model indexes and leaves the cursor alone, because it also runs from dataChanged,
// possibly while Marcar is editing a row.
void TF_Apensamento::Contar()
{
    TConjuntoDados &l = *FLista;
    int marcados = 0;
    for (int i = 0; i < l.rowCount(); ++i)
        if (l.data(l.index(i, 0), Qt::EditRole).toBool())
            ++marcados;
    // Three wordings: none, exactly one, and the plural with the number.
    lbContador->setText(marcados == 0   ? QStringLiteral(" Nenhum processo selecionado")
                        : marcados == 1 ? QStringLiteral(" 1 processo selecionado")
                                        : QStringLiteral(" %1 processos selecionados").arg(marcados));
}

// Walks the dataset in order and sends the ticked ids along with the master. If Apensar throws,
// accept is not reached and the dialog stays open with its ticks.
void TF_Apensamento::ConfirmarClick()
{
    QList<int> selecionados;
    TConjuntoDados &l = *FLista;
    for (l.Primeiro(); !l.Fim(); l.Proximo())
        if (l.Valor(apensjan_Selecionar).toBool())
            selecionados.append(l.Valor(QStringLiteral("ID_EXECUCAO")).toInt());
    ApensamentoProcessos::Apensar(FMestre, FProcesso, selecionados);
    accept();
}

// The window lives only for this call, and cancelling it returns false.
bool TF_Apensamento::ApensarProcessos(const QString &protocolo, const QString &processo, const QString &devedor,
                                      const QString &idMestre, const QString &inscricao, QWidget *pai)
{
    TF_Apensamento janela(protocolo, processo, devedor, idMestre, inscricao, pai);
    return janela.exec() == QDialog::Accepted;
}
