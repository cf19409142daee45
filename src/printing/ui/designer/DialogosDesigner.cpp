/*
 * Runs the designer's modal dialogs for page set-up, calculated variables and queries. The free
 * functions at the end drive them: each builds a dialog from the current layout of edicao, runs
 * it, compares the answer with what was there and hands a real difference to Alterar as one undo
 * step. The two dialogs defined here write nothing into the layout; their accept methods check the
 * input and stay open when it is refused. In the page dialog FAjustando keeps the combo and the
 * size boxes from answering each other's signals.
 */
#include "DialogosDesigner.h"

#include "DialogoConsultasLayout.h"
#include "Dialogos.h"
#include "EdicaoLayout.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <iterator>

namespace {

// The paper sizes offered, standing (width by height, millimetres).
struct dlgdes_TPapel {
    const char *nome;
    double largura;
    double altura;
};
// Rows stand in the order of the entries of cbTamanho, so a combo index is also an index here, and
// the entry after the last row is Personalizado. Keep largura the shorter side: MedidasDigitadas
// compares it with the smaller of the two typed sides, and a row stored lying would not be
// recognised.
const dlgdes_TPapel dlgdes_Papeis[] = {
    {"A4", 210, 297}, {"A5", 148, 210}, {"A3", 297, 420}, {"Carta", 215.9, 279.4}, {"Ofício", 216, 330},
};
const char *const dlgdes_Personalizado = "Personalizado";

// The box holds one decimal, and Qt clamps a value set outside the range to the nearest limit: a
// sheet 15 mm wide opens as 20.0 in edLargura.
QDoubleSpinBox *dlgdes_Milimetros(QWidget *pai, double minimo, double maximo)
{
    auto *caixa = new QDoubleSpinBox(pai);
    caixa->setDecimals(1);
    caixa->setRange(minimo, maximo);
    caixa->setSuffix(QStringLiteral(" mm"));
    return caixa;
}

// Equal to within half of the smallest step a box can show: 215.9 matches 215.9 despite
// floating-point rounding, while 216.0, which is 0.1 away, does not.
bool dlgdes_Medida(double a, double b)
{
    return qAbs(a - b) < 0.05;
}

} // namespace

// ---- Page set-up

TPaginaLayout TPaginaLayout::DoLayout(const TLayoutDocumento &layout)
{
    return {layout.Largura, layout.Altura, layout.Margens, layout.Paisagem};
}

void TPaginaLayout::Aplicar(TLayoutDocumento &layout) const
{
    layout.Largura = Largura;
    layout.Altura = Altura;
    layout.Margens = Margens;
    layout.Paisagem = Paisagem;
}

TdlgPaginaLayout::TdlgPaginaLayout(const TPaginaLayout &pagina, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgPaginaLayout"));
    setWindowTitle(QStringLiteral("Configurar Página"));
    cbTamanho = new QComboBox(this);
    for (const dlgdes_TPapel &papel : dlgdes_Papeis)
        cbTamanho->addItem(QStringLiteral("%1 (%2 x %3 mm)")
                               .arg(QString::fromUtf8(papel.nome), QLocale().toString(papel.largura),
                                    QLocale().toString(papel.altura)));
    cbTamanho->addItem(QString::fromUtf8(dlgdes_Personalizado));
    edLargura = dlgdes_Milimetros(this, 20, 2000);
    edAltura = dlgdes_Milimetros(this, 20, 2000);
    rbRetrato = new QRadioButton(QStringLiteral("&Retrato"), this);
    rbPaisagem = new QRadioButton(QStringLiteral("&Paisagem"), this);
    edEsquerda = dlgdes_Milimetros(this, 0, 200);
    edTopo = dlgdes_Milimetros(this, 0, 200);
    edDireita = dlgdes_Milimetros(this, 0, 200);
    edInferior = dlgdes_Milimetros(this, 0, 200);

    auto *papel = new QGroupBox(QStringLiteral("Papel"), this);
    auto *formaPapel = new QFormLayout(papel);
    formaPapel->addRow(QStringLiteral("&Tamanho:"), cbTamanho);
    formaPapel->addRow(QStringLiteral("&Largura:"), edLargura);
    formaPapel->addRow(QStringLiteral("&Altura:"), edAltura);
    auto *orientacao = new QHBoxLayout;
    orientacao->addWidget(rbRetrato);
    orientacao->addWidget(rbPaisagem);
    formaPapel->addRow(QStringLiteral("Orientação:"), orientacao);
    auto *margens = new QGroupBox(QStringLiteral("Margens"), this);
    auto *formaMargens = new QFormLayout(margens);
    formaMargens->addRow(QStringLiteral("&Esquerda:"), edEsquerda);
    formaMargens->addRow(QStringLiteral("&Superior:"), edTopo);
    formaMargens->addRow(QStringLiteral("&Direita:"), edDireita);
    formaMargens->addRow(QStringLiteral("&Inferior:"), edInferior);
    auto *botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botoes->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Ok"));
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancelar"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(papel);
    layout->addWidget(margens);
    layout->addWidget(botoes);

    FAjustando = true;
    edLargura->setValue(pagina.Largura);
    edAltura->setValue(pagina.Altura);
    (pagina.Paisagem ? rbPaisagem : rbRetrato)->setChecked(true);
    edEsquerda->setValue(pagina.Margens.left());
    edTopo->setValue(pagina.Margens.top());
    edDireita->setValue(pagina.Margens.right());
    edInferior->setValue(pagina.Margens.bottom());
    FAjustando = false;
    // Called once by hand, with the flag down again, because the signals are not connected yet: it
    // sets cbTamanho to the paper the loaded sides make.
    MedidasDigitadas();

    // Connected after the boxes are filled, since OrientacaoTrocada does not look at FAjustando:
    // checking rbPaisagem for a landscape layout would otherwise swap the sides just loaded. Only
    // one radio button is connected; both toggle on a change, so listening to both would swap
    // twice.
    connect(cbTamanho, &QComboBox::currentIndexChanged, this, &TdlgPaginaLayout::TamanhoEscolhido);
    connect(rbPaisagem, &QRadioButton::toggled, this, &TdlgPaginaLayout::OrientacaoTrocada);
    connect(edLargura, &QDoubleSpinBox::valueChanged, this, &TdlgPaginaLayout::MedidasDigitadas);
    connect(edAltura, &QDoubleSpinBox::valueChanged, this, &TdlgPaginaLayout::MedidasDigitadas);
    connect(botoes, &QDialogButtonBox::accepted, this, &TdlgPaginaLayout::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &TdlgPaginaLayout::reject);
}

// A paper chosen: its size, lying when the page is landscape.
void TdlgPaginaLayout::TamanhoEscolhido()
{
    const int indice = cbTamanho->currentIndex();
    // The last entry, Personalizado, has an index equal to the table size and no measures, so
    // choosing it leaves the typed sides as they are.
    if (FAjustando || indice < 0 || indice >= int(std::size(dlgdes_Papeis)))
        return;
    const dlgdes_TPapel &papel = dlgdes_Papeis[indice];
    // With rbPaisagem checked, A4 puts 297 in edLargura and 210 in edAltura. The flag keeps
    // MedidasDigitadas from running between the two writes, when the width is new and the height
    // still old, and turning the combo to Personalizado.
    FAjustando = true;
    edLargura->setValue(rbPaisagem->isChecked() ? papel.altura : papel.largura);
    edAltura->setValue(rbPaisagem->isChecked() ? papel.largura : papel.altura);
    FAjustando = false;
}

// Turning the sheet swaps its sides.
void TdlgPaginaLayout::OrientacaoTrocada()
{
    // Kept before edLargura is overwritten: 210 x 297 becomes 297 x 210. The combo needs no
    // update, as MedidasDigitadas ignores which side is the longer and would find the same paper.
    const double largura = edLargura->value();
    FAjustando = true;
    edLargura->setValue(edAltura->value());
    edAltura->setValue(largura);
    FAjustando = false;
}

// Sides typed: the paper they make, else "Personalizado".
void TdlgPaginaLayout::MedidasDigitadas()
{
    if (FAjustando)
        return;
    // Sorting the sides makes the match independent of orientation: 297 x 210 gives menor 210 and
    // maior 297, which is A4.
    const double menor = qMin(edLargura->value(), edAltura->value());
    const double maior = qMax(edLargura->value(), edAltura->value());
    // Starts one past the table, the index of Personalizado, and stays there when no row matches.
    int indice = int(std::size(dlgdes_Papeis));
    for (int i = 0; i < int(std::size(dlgdes_Papeis)); ++i) {
        if (dlgdes_Medida(menor, dlgdes_Papeis[i].largura) && dlgdes_Medida(maior, dlgdes_Papeis[i].altura))
            indice = i;
    }
    // Without the flag the new index would call TamanhoEscolhido, which writes the table's sides
    // over the ones being typed: 297 x 210 typed with rbRetrato checked would jump to 210 x 297.
    FAjustando = true;
    cbTamanho->setCurrentIndex(indice);
    FAjustando = false;
}

TPaginaLayout TdlgPaginaLayout::Pagina() const
{
    return {edLargura->value(), edAltura->value(),
            QMarginsF(edEsquerda->value(), edTopo->value(), edDireita->value(), edInferior->value()),
            rbPaisagem->isChecked()};
}

void TdlgPaginaLayout::accept()
{
    const TPaginaLayout pagina = Pagina();
    // Margins that use up the whole side are refused too: 105 + 105 on a 210 mm sheet fails, 100 +
    // 105 leaves 5 mm and passes. Returning without QDialog::accept keeps the dialog open with the
    // values typed.
    if (pagina.Margens.left() + pagina.Margens.right() >= pagina.Largura
        || pagina.Margens.top() + pagina.Margens.bottom() >= pagina.Altura) {
        Dialogos().Mensagem(windowTitle(), QStringLiteral("As margens não deixam espaço para o conteúdo da página."),
                            IDialogos::TIcone::Aviso);
        return;
    }
    QDialog::accept();
}

// ---- Calculated variables

TdlgVariaveisLayout::TdlgVariaveisLayout(const TLayoutDocumento &layout, const QList<TCamposConjunto> &conjuntos,
                                         QWidget *parent)
    : QDialog(parent), FLayout(layout), FConjuntos(conjuntos)
{
    // FLayout and FConjuntos are references, not copies: the caller must keep both objects alive
    // for as long as the dialog exists, since accept reads them.
    setObjectName(QStringLiteral("dlgVariaveisLayout"));
    setWindowTitle(QStringLiteral("Variáveis do Relatório"));
    tbVariaveis = new QTableWidget(0, 2, this);
    tbVariaveis->setHorizontalHeaderLabels({QStringLiteral("Nome"), QStringLiteral("Expressão")});
    tbVariaveis->horizontalHeaderItem(1)->setToolTip(DialogosDesigner::RegraBarra());
    tbVariaveis->setToolTip(DialogosDesigner::RegraBarra());
    tbVariaveis->horizontalHeader()->setStretchLastSection(true);
    tbVariaveis->verticalHeader()->hide();
    btAdicionar = new QPushButton(QStringLiteral("&Adicionar"), this);
    btRemover = new QPushButton(QStringLiteral("&Remover"), this);
    auto *botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botoes->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Ok"));
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancelar"));
    auto *linhaBotoes = new QHBoxLayout;
    linhaBotoes->addWidget(btAdicionar);
    linhaBotoes->addWidget(btRemover);
    linhaBotoes->addStretch();
    linhaBotoes->addWidget(botoes);
    auto *principal = new QVBoxLayout(this);
    principal->addWidget(tbVariaveis);
    principal->addLayout(linhaBotoes);
    resize(560, 300);

    for (const TVariavelLayout &variavel : layout.Variaveis)
        AdicionarLinha(variavel.Nome, variavel.Texto);
    connect(btAdicionar, &QPushButton::clicked, this, [this] {
        AdicionarLinha();
        tbVariaveis->setCurrentCell(tbVariaveis->rowCount() - 1, 0);
        tbVariaveis->editItem(tbVariaveis->currentItem());
    });
    connect(btRemover, &QPushButton::clicked, this, [this] {
        if (tbVariaveis->currentRow() >= 0)
            tbVariaveis->removeRow(tbVariaveis->currentRow());
    });
    connect(botoes, &QDialogButtonBox::accepted, this, &TdlgVariaveisLayout::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &TdlgVariaveisLayout::reject);
}

void TdlgVariaveisLayout::AdicionarLinha(const QString &nome, const QString &texto)
{
    const int linha = tbVariaveis->rowCount();
    tbVariaveis->insertRow(linha);
    tbVariaveis->setItem(linha, 0, new QTableWidgetItem(nome));
    auto *expressao = new QTableWidgetItem(texto);
    expressao->setToolTip(DialogosDesigner::RegraBarra());
    tbVariaveis->setItem(linha, 1, expressao);
}

QList<TVariavelLayout> TdlgVariaveisLayout::Variaveis() const
{
    QList<TVariavelLayout> variaveis;
    for (int linha = 0; linha < tbVariaveis->rowCount(); ++linha) {
        // A cell without an item reads as empty text. A blank row is returned with empty strings,
        // so accept passes it to the check instead of dropping it silently.
        const QString nome = tbVariaveis->item(linha, 0) ? tbVariaveis->item(linha, 0)->text().trimmed() : QString();
        const QString texto = tbVariaveis->item(linha, 1) ? tbVariaveis->item(linha, 1)->text().trimmed() : QString();
        variaveis.append({nome, texto});
    }
    return variaveis;
}

void TdlgVariaveisLayout::accept()
{
    // The check takes a whole layout, so the edited variables go into a copy and FLayout stays as
    // it was, whether the result is accepted or refused.
    TLayoutDocumento novo = FLayout;
    novo.Variaveis = Variaveis();
    const QString erro = ValidacaoLayout::Variaveis(novo, FConjuntos);
    if (!erro.isEmpty()) {
        Dialogos().Mensagem(windowTitle(), erro, IDialogos::TIcone::Aviso);
        return;
    }
    QDialog::accept();
}

// ---- The dialogs as steps of the editing

namespace DialogosDesigner {

QString RegraBarra()
{
    // BARRA= is six characters long, which is why the text speaks of the seventh: in BARRA=Total
    // the expression calculated is Total.
    return QStringLiteral(
        "Uma expressão que começa com BARRA= (maiúsculas ou minúsculas) é calculada a partir do sétimo caractere "
        "(até 5000 caracteres); o valor é o da variável e também o conteúdo de todos os códigos de barras do layout.");
}

bool ConfigurarPagina(TEdicaoLayout &edicao, QWidget *parent)
{
    const TPaginaLayout atual = TPaginaLayout::DoLayout(edicao.Layout());
    TdlgPaginaLayout dialogo(atual, parent);
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    const TPaginaLayout nova = dialogo.Pagina();
    // Alterar pushes a step whatever its function does, so an unchanged page has to be stopped
    // here.
    if (nova == atual)
        return false;
    edicao.Alterar(QStringLiteral("Configurar página"), [nova](TLayoutDocumento &layout) { nova.Aplicar(layout); });
    return true;
}

bool EditarVariaveis(TEdicaoLayout &edicao, QWidget *parent)
{
    const QList<TCamposConjunto> conjuntos =
        ValidacaoLayout::ComConsultasTestadas(edicao.Layout(), edicao.Conjuntos, edicao.ConsultasTestadas);
    TdlgVariaveisLayout dialogo(edicao.Layout(), conjuntos, parent);
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    const QList<TVariavelLayout> variaveis = dialogo.Variaveis();
    const QList<TVariavelLayout> &antes = edicao.Layout().Variaveis;
    // Sizes are compared first, so at(i) is in range for both lists. Position counts: the same
    // variables in another order are a change.
    bool igual = variaveis.size() == antes.size();
    for (int i = 0; igual && i < variaveis.size(); ++i)
        igual = variaveis.at(i).Nome == antes.at(i).Nome && variaveis.at(i).Texto == antes.at(i).Texto;
    if (igual)
        return false;
    edicao.Alterar(QStringLiteral("Editar variáveis"),
                   [variaveis](TLayoutDocumento &layout) { layout.Variaveis = variaveis; });
    return true;
}

bool EditarConsultas(TEdicaoLayout &edicao, QWidget *parent)
{
    TdlgConsultasLayout dialogo(edicao.Layout().Consultas, parent);
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    return AplicarConsultas(edicao, dialogo.Consultas(), dialogo.Colunas());
}

bool AplicarConsultas(TEdicaoLayout &edicao, const QList<TConsultaLayout> &consultas,
                      const QList<TConsultaTestada> &testadas)
{
    // Runs before Alterar, so whoever reads ConsultasTestadas on the Alterado signal already finds
    // the new columns. An earlier result of the same name is replaced regardless of case: testing
    // vendas drops the entry Vendas. This list is not part of the undo step, so undoing the
    // queries leaves it alone.
    for (const TConsultaTestada &testada : testadas) {
        edicao.ConsultasTestadas.removeIf([&](const TConsultaTestada &antiga) {
            return antiga.Nome.compare(testada.Nome, Qt::CaseInsensitive) == 0;
        });
        edicao.ConsultasTestadas.append(testada);
    }
    const QList<TConsultaLayout> &antes = edicao.Layout().Consultas;
    bool igual = consultas.size() == antes.size();
    for (int i = 0; igual && i < consultas.size(); ++i)
        igual = consultas.at(i).Nome == antes.at(i).Nome && consultas.at(i).SQL == antes.at(i).SQL;
    // Trocar, which sends Alterado after a change, does not run on this path, hence the signal
    // sent by hand; the answer is still false, as the layout is the same.
    if (igual) {
        // Only columns learned: the field list reads them again.
        if (!testadas.isEmpty())
            emit edicao.Alterado();
        return false;
    }
    edicao.Alterar(QStringLiteral("Editar consultas"), [consultas](TLayoutDocumento &layout) { layout.Consultas = consultas; });
    return true;
}

} // namespace DialogosDesigner
