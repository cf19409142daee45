/*
 * Looks up a bank reference number and shows the matches, the contents of the current match and
 * one card for each of its registrations. FBusca does the lookup and holds both datasets; the
 * grids only display them. A search fills the result dataset, and a change of its current record
 * runs LinhaMudou, which loads the contents and rebuilds the cards. The buttons follow the number
 * field: editing it turns printing off until another search has run.
 */
#include "frmBuscaNossoNumero.h"

#include "AcaoJanela.h"
#include "Banco.h"
#include "Dialogos.h"
#include "FuncoesTexto.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "SincronizaGrade.h"

#include <QDate>
#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// Whole rows, one at a time and without editing, because the contents and the cards describe a
// single current record. The grid belongs to pai; dados remains the caller's.
TGradeKolt *busca_Grade(QWidget *pai, TConjuntoDados *dados, const char *nome)
{
    auto *grade = new TGradeKolt(pai);
    grade->setObjectName(QString::fromLatin1(nome));
    grade->setModel(dados);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return grade;
}

// Turns a field value into card text. Null gives an empty string, and a date-time loses its time:
// 5 March 2024 14:30 reads 05/03/2024. Only QDateTime is tested, so a plain QDate falls through to
// QVariant's own text, 2024-03-05.
QString busca_TextoCampo(const QVariant &valor)
{
    if (ValorNulo(valor))
        return QString();
    if (valor.metaType().id() == QMetaType::QDateTime)
        return valor.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    return valor.toString();
}

} // namespace

TfrmBuscaNossoNumero::TfrmBuscaNossoNumero(QWidget *pai) : TF_Padrao(QStringLiteral("Busca Nosso Número"), pai)
{
    setObjectName(QStringLiteral("frmBuscaNossoNumero"));
    AutoSaveGridSettings = false;
    resize(960, 560);

    edtNumero = new QLineEdit(this);
    edtNumero->setObjectName(QStringLiteral("edtNumero"));
    edtNumero->setMaxLength(20);
    btnPesquisar = new QPushButton(QStringLiteral("Pesquisar"), this);
    btnPesquisar->setDefault(true);
    btnPesquisar->setEnabled(false);
    btnImprimir = new QPushButton(QStringLiteral("I&mprimir"), this);
    btnImprimir->setEnabled(false);
    auto *btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    ImgBotao(btnPesquisar, 37);
    ImgBotao(btnImprimir, 32);
    ImgBotao(btnFechar, 24);

    grdResultado = busca_Grade(this, &FBusca.Resultado(), "grdResultado");
    grdConteudo = busca_Grade(this, &FBusca.Conteudo(), "grdConteudo");
    SincronizarGradeConjunto(grdResultado, &FBusca.Resultado());
    lstRegistro = new QListWidget(this);
    lstRegistro->setObjectName(QStringLiteral("lstRegistro"));
    auto *registro = new QGroupBox(QStringLiteral("Dados de registro"), this);
    auto *layoutRegistro = new QVBoxLayout(registro);
    layoutRegistro->addWidget(lstRegistro);

    auto *numero = new QHBoxLayout;
    numero->addWidget(new QLabel(QStringLiteral("Zeq Número"), this));
    numero->addWidget(edtNumero);
    numero->addWidget(btnPesquisar);
    numero->addStretch();
    auto *grades = new QSplitter(Qt::Vertical, this);
    grades->addWidget(grdResultado);
    grades->addWidget(grdConteudo);
    auto *centro = new QSplitter(Qt::Horizontal, this);
    centro->addWidget(grades);
    centro->addWidget(registro);
    centro->setStretchFactor(0, 3);
    centro->setStretchFactor(1, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnImprimir);
    botoes->addStretch();
    botoes->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(numero);
    layout->addWidget(centro, 1);
    layout->addLayout(botoes);

    connect(edtNumero, &QLineEdit::textChanged, this, [this](const QString &texto) {
        const QString digitos = Digitos(texto);
        if (digitos != texto) {
            // Without the blocker, setText would emit textChanged and enter this lambda again; the
            // steps below already work on the reduced text.
            const QSignalBlocker quieto(edtNumero);
            edtNumero->setText(digitos);
        }
        btnPesquisar->setEnabled(!digitos.isEmpty());
        // Once the number changes, the rows still in the grid belong to the previous search.
        btnImprimir->setEnabled(false);
    });
    connect(edtNumero, &QLineEdit::returnPressed, this, &TfrmBuscaNossoNumero::btnPesquisarClick);
    connect(btnPesquisar, &QPushButton::clicked, this, &TfrmBuscaNossoNumero::btnPesquisarClick);
    // Bound to the dataset rather than to the grid, so the panes follow the current record however
    // it was moved.
    connect(&FBusca.Resultado(), &TConjuntoDados::RegistroMudou, this, &TfrmBuscaNossoNumero::LinhaMudou);
    connect(btnImprimir, &QPushButton::clicked, this, [this] {
        ExecutarAcao(this, [this] {
            // The title takes the number from FBusca, which did the search, not from the field.
            PrintGrid(*grdResultado, QStringLiteral("Busca pelo Nosso Numero: %1").arg(FBusca.Numero()), QString(), true, 0);
        });
    });
    connect(btnFechar, &QPushButton::clicked, this, &TF_Padrao::FecharJanela);
}

TfrmBuscaNossoNumero::~TfrmBuscaNossoNumero() = default;

void TfrmBuscaNossoNumero::btnPesquisarClick()
{
    // Return in the field calls this slot without going through the button, so the disabled state
    // must be tested here.
    if (!btnPesquisar->isEnabled())
        return;
    ExecutarAcao(this, [this] {
        // Cleared before the search, so that a number not found, or a search that throws, does not
        // leave the cards of the previous one on screen.
        lstRegistro->clear();
        const bool achou = FBusca.Pesquisar(edtNumero->text());
        btnImprimir->setEnabled(true);
        if (!achou) {
            Dialogos().Mensagem(QStringLiteral("Busca Nosso Número"), QStringLiteral("Nosso Numero nao Localizado."),
                                IDialogos::TIcone::Informacao);
            return;
        }
        // Fills the panes without relying on the search to have emitted RegistroMudou; if it did,
        // the same cards are simply rebuilt.
        LinhaMudou();
    });
}

// The guide's contents and the registration cards follow the row.
void TfrmBuscaNossoNumero::LinhaMudou()
{
    ExecutarAcao(this, [this] {
        // The contents are loaded before Registros is read, and the old cards go only after that
        // load has succeeded.
        FBusca.CarregarConteudo();
        lstRegistro->clear();
        for (const TRegistroNossoNumero &registro : FBusca.Registros()) {
            QStringList linhas{QStringLiteral("Situação: %1").arg(registro.Situacao)};
            // Each registration becomes one list item of several lines, the situation first and
            // then "field: value". A null value leaves just the label. Passing both texts to one
            // arg call matters: a "%2" inside a field name is not replaced by the value.
            for (const auto &[campo, valor] : registro.Campos)
                linhas << QStringLiteral("%1: %2").arg(campo, busca_TextoCampo(valor));
            lstRegistro->addItem(linhas.join(QLatin1Char('\n')));
        }
    });
}

#include "moc_frmBuscaNossoNumero.cpp"
