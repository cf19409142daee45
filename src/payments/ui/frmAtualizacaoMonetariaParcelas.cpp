/*
 * Adjusts the values of a set of instalments in three steps, one per tab: search them, calculate
 * new values from the chosen parameters, then check the preview and apply. One FAtualizacao object
 * holds the rows, the parameters and whether a calculation is in force, and both grids show its
 * model. While a calculation is in force, an event filter on the parameter controls asks before
 * they are touched, and a yes discards the calculation. FTrocandoAba and FPerguntando silence that
 * question when the form itself moves the focus.
 */
#include "frmAtualizacaoMonetariaParcelas.h"

#include "AcaoJanela.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "DicionarioDados.h"
#include "Dialogos.h"
#include "FuncoesDatas.h"
#include "FuncoesTexto.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "Info.h"
#include "TabelasModulo.h"
#include "OrdemGrade.h"
#include "cxProgressControl.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString atumonj_TituloCalcular = QStringLiteral("Calcular Reajuste");
const QString atumonj_TituloAplicar = QStringLiteral("Aplicar Reajuste");

QDoubleSpinBox *atumonj_Valor(QWidget *pai, const char *nome, int decimais)
{
    auto *valor = new QDoubleSpinBox(pai);
    valor->setObjectName(QString::fromLatin1(nome));
    valor->setDecimals(decimais);
    // The decimals are set first because the spin box rounds its limits to them. The lower limit
    // of 0 keeps negative amounts out.
    valor->setRange(0, 999999999.99);
    valor->setGroupSeparatorShown(true);
    valor->setLocale(LocaleBrasil());
    valor->setButtonSymbols(QAbstractSpinBox::NoButtons);
    valor->setAlignment(Qt::AlignRight);
    return valor;
}

QGroupBox *atumonj_Grupo(QWidget *pai, const QString &titulo, const QList<QRadioButton *> &itens)
{
    auto *grupo = new QGroupBox(titulo, pai);
    auto *layout = new QVBoxLayout(grupo);
    auto *botoes = new QButtonGroup(grupo);
    for (QRadioButton *item : itens) {
        // The buttons arrive without a parent; the group box takes ownership of them here.
        item->setParent(grupo);
        layout->addWidget(item);
        botoes->addButton(item);
    }
    // The first item is the default, so the order of the list matters, and the list must not be
    // empty.
    itens.first()->setChecked(true);
    return grupo;
}

} // namespace

// FAtualizacao is created in the initialiser list because the tabs built in the body bind their
// grids to its model.
TfrmAtualizacaoMonetariaParcelas::TfrmAtualizacaoMonetariaParcelas(QWidget *pai)
    : TF_Padrao(QStringLiteral("Atualização Monetária de Parcelas"), pai),
      FAtualizacao(std::make_unique<TAtualizacaoMonetaria>(Info.Modulo))
{
    setObjectName(QStringLiteral("frmAtualizacaoMonetariaParcelas"));
    AutoSaveGridSettings = false;
    resize(900, 580);

    pgcPrincipal = new QTabWidget(this);
    pgcPrincipal->addTab(CriarAbaParcelas(), QStringLiteral("&Parcelas"));
    pgcPrincipal->addTab(CriarAbaReajuste(), QStringLiteral("&Reajuste"));
    // The preview must stay the third tab, since btnCalcularClick opens it by index 2.
    pgcPrincipal->addTab(CriarAbaPrevia(), QStringLiteral("Previ&são"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pgcPrincipal);
    // Connected after the tabs are added: the first addTab already emits currentChanged, and
    // AbaMudou uses both grids, the second of which does not exist at that point.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, &TfrmAtualizacaoMonetariaParcelas::AbaMudou);

    Filtro.NomeTela = TConstrutorDeFiltro::NomeTelaDaClasse(metaObject()->className());
    MontaFiltro();
    // Needs the combo box that CriarAbaReajuste created.
    CarregarUnidades();
}

// Defaulted here, where TcxProgressControl is a complete type, as the unique_ptr in FProgresso
// needs in order to delete it.
TfrmAtualizacaoMonetariaParcelas::~TfrmAtualizacaoMonetariaParcelas() = default;

TGradeKolt *TfrmAtualizacaoMonetariaParcelas::CriarGrade(QWidget *pai, bool comAtualizado)
{
    auto *grade = new TGradeKolt(pai);
    // Both grids receive the same model, so a search or a calculation shows in both without
    // copying rows.
    grade->setModel(&FAtualizacao->Parcelas());
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->DefinirAgrupamento({{QStringLiteral("IDCAMPO"), false}, {QStringLiteral("TRIBUTO"), false},
                               {QStringLiteral("CARNE"), false}});
    // The adjusted value is meant for the preview only; the search grid hides the column, which is
    // looked up once the model is set.
    if (!comAtualizado)
        grade->setColumnHidden(grade->IndiceColuna(QStringLiteral("Valor_Atualizado")), true);
    return grade;
}

QWidget *TfrmAtualizacaoMonetariaParcelas::CriarAbaParcelas()
{
    auto *aba = new QWidget(this);
    chkVencInicial = new QCheckBox(QStringLiteral("Vencto. à partir de:"), aba);
    edtVencInicial = new QDateEdit(aba);
    edtVencInicial->setCalendarPopup(true);
    edtVencInicial->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edtVencInicial->setEnabled(false);
    chkVencFinal = new QCheckBox(QStringLiteral("até"), aba);
    chkVencFinal->setEnabled(false);
    edtVencFinal = new QDateEdit(aba);
    edtVencFinal->setCalendarPopup(true);
    edtVencFinal->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edtVencFinal->setEnabled(false);
    btnOK = new QPushButton(QStringLiteral("OK"), aba);
    btnFiltrar = new QPushButton(QStringLiteral("Filtra&r"), aba);
    auto *btnFechar = new QPushButton(QStringLiteral("&Fechar"), aba);
    ImgBotao(btnOK, 11);
    ImgBotao(btnFiltrar, 25);
    ImgBotao(btnFechar, 24);
    grdParcelas = CriarGrade(aba, false);
    grdParcelas->setObjectName(QStringLiteral("grdParcelas"));

    auto *datas = new QHBoxLayout;
    for (QWidget *controle : QList<QWidget *>{chkVencInicial, edtVencInicial, chkVencFinal, edtVencFinal, btnOK})
        datas->addWidget(controle);
    datas->addStretch();
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnFiltrar);
    botoes->addStretch();
    botoes->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(aba);
    layout->addLayout(datas);
    layout->addWidget(grdParcelas, 1);
    layout->addLayout(botoes);

    connect(chkVencInicial, &QCheckBox::toggled, this, [this](bool marcado) {
        edtVencInicial->setEnabled(marcado);
        // Enabled before it is ticked, because the toggled handler of chkVencFinal reads isEnabled
        // to decide whether its date can be edited. In the other order the end date would stay
        // disabled.
        chkVencFinal->setEnabled(marcado);
        chkVencFinal->setChecked(marcado);
    });
    connect(chkVencFinal, &QCheckBox::toggled, this, [this](bool marcado) {
        // The condition (0=1) matches no row, so a search by dates alone would come back empty.
        // Ticking the end date opens it to (0=0), and ticking the start date does the same since
        // it ticks this box too. Any other filter is kept.
        if (marcado && FiltroPesquisa == QLatin1String("(0=1)"))
            FiltroPesquisa = QStringLiteral("(0=0)");
        edtVencFinal->setEnabled(marcado && chkVencFinal->isEnabled());
    });
    connect(btnOK, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { AtualizaPesquisa(); }); });
    connect(btnFiltrar, &QPushButton::clicked, this, &TfrmAtualizacaoMonetariaParcelas::btnFiltrarClick);
    connect(btnFechar, &QPushButton::clicked, this, &TF_Padrao::FecharJanela);
    return aba;
}

QWidget *TfrmAtualizacaoMonetariaParcelas::CriarAbaReajuste()
{
    auto *aba = new QWidget(this);
    pnlReajuste = new QWidget(aba);
    // The panel needs a focus policy because GuardaParametros parks the focus on it after a No.
    pnlReajuste->setFocusPolicy(Qt::StrongFocus);

    rdbParcelaAtual = new QRadioButton(QStringLiteral("Sobre a parcela atual"));
    rdbParcelaAnterior = new QRadioButton(QStringLiteral("Sobre a parcela anterior"));
    rdbValorAtual = new QRadioButton(QStringLiteral("Atual"));
    rdbValorOriginal = new QRadioButton(QStringLiteral("Original"));
    // The position in this list is the value stored in DataBase, so the order must not change on
    // its own.
    rdgDataBase = {new QRadioButton(QStringLiteral("Do vencimento à data atual")),
                   new QRadioButton(QStringLiteral("Da criação à data atual")),
                   new QRadioButton(QStringLiteral("Da criação ao vencimento"))};
    auto *grpCalcular = atumonj_Grupo(pnlReajuste, QStringLiteral(" Calcular valor "), {rdbParcelaAtual, rdbParcelaAnterior});
    auto *grpUtilizar = atumonj_Grupo(pnlReajuste, QStringLiteral(" Utilizar valor "), {rdbValorAtual, rdbValorOriginal});
    auto *grpDataBase = atumonj_Grupo(pnlReajuste, QStringLiteral(" Utilizar como base de atualização "), rdgDataBase);

    chkIndiceMultiplicador = new QCheckBox(QStringLiteral("Índice Multiplicador"), pnlReajuste);
    chkIndiceMultiplicador->setChecked(true);
    edtIndiceMultiplicador = atumonj_Valor(pnlReajuste, "edtIndiceMultiplicador", 4);
    // Set by hand because the box was ticked before its toggled handler is connected, so that
    // handler does not supply the initial 1.
    edtIndiceMultiplicador->setValue(1);
    chkValorFixo = new QCheckBox(QStringLiteral("Valor Fixo"), pnlReajuste);
    edtValorFixo = atumonj_Valor(pnlReajuste, "edtValorFixo", 2);
    edtValorFixo->setEnabled(false);
    chkUnidadeFiscal = new QCheckBox(QStringLiteral("Unidade Fiscal"), pnlReajuste);
    cmbTipoUniFiscal = new QComboBox(pnlReajuste);
    cmbTipoUniFiscal->setEnabled(false);
    auto *correcoes = new QFormLayout;
    correcoes->addRow(chkIndiceMultiplicador, edtIndiceMultiplicador);
    correcoes->addRow(chkValorFixo, edtValorFixo);
    correcoes->addRow(chkUnidadeFiscal, cmbTipoUniFiscal);

    rdbCientifico = new QRadioButton(QStringLiteral("Padrão 5/4"));
    rdbAMaior = new QRadioButton(QStringLiteral("À Maior"));
    rdbNenhum = new QRadioButton(QStringLiteral("Nenhum"));
    auto *grpArred = atumonj_Grupo(pnlReajuste, QStringLiteral(" Arredondamento "), {rdbCientifico, rdbAMaior, rdbNenhum});
    edtDecimaisArred = new QSpinBox(grpArred);
    // Rounding goes to whole units, one decimal place or two, with two as the starting choice.
    edtDecimaisArred->setRange(0, 2);
    edtDecimaisArred->setValue(2);
    auto *decimais = new QHBoxLayout;
    decimais->addWidget(new QLabel(QStringLiteral("Casas decimais"), grpArred));
    decimais->addWidget(edtDecimaisArred);
    static_cast<QVBoxLayout *>(grpArred->layout())->addLayout(decimais);

    auto *grpLimites = new QGroupBox(QStringLiteral(" Valores limite "), pnlReajuste);
    edtValorMinimo = atumonj_Valor(grpLimites, "edtValorMinimo", 2);
    edtValorMaximo = atumonj_Valor(grpLimites, "edtValorMaximo", 2);
    auto *limites = new QFormLayout(grpLimites);
    limites->addRow(QStringLiteral("Valor Mínimo"), edtValorMinimo);
    limites->addRow(QStringLiteral("Valor Máximo"), edtValorMaximo);

    auto *esquerda = new QVBoxLayout;
    esquerda->addWidget(grpCalcular);
    esquerda->addWidget(grpUtilizar);
    esquerda->addWidget(grpDataBase);
    auto *direita = new QVBoxLayout;
    direita->addLayout(correcoes);
    direita->addWidget(grpArred);
    direita->addWidget(grpLimites);
    auto *colunas = new QHBoxLayout(pnlReajuste);
    colunas->addLayout(esquerda);
    colunas->addLayout(direita);

    btnCalcular = new QPushButton(QStringLiteral("&Calcular"), aba);
    auto *btnFechar = new QPushButton(QStringLiteral("&Fechar"), aba);
    ImgBotao(btnCalcular, 9);
    ImgBotao(btnFechar, 24);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnCalcular);
    botoes->addStretch();
    botoes->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(aba);
    layout->addWidget(pnlReajuste);
    layout->addStretch();
    layout->addLayout(botoes);

    connect(chkIndiceMultiplicador, &QCheckBox::toggled, this, [this](bool marcado) {
        edtIndiceMultiplicador->setEnabled(marcado);
        // Ticking starts again from 1, the multiplier that changes nothing, so an index typed
        // earlier is not reused unnoticed. Unticking leaves the number in place and only disables
        // the box.
        if (marcado)
            edtIndiceMultiplicador->setValue(1);
    });
    connect(chkValorFixo, &QCheckBox::toggled, this, [this](bool marcado) {
        edtValorFixo->setEnabled(marcado);
        if (marcado)
            edtValorFixo->setValue(0);
    });
    connect(chkUnidadeFiscal, &QCheckBox::toggled, this, [this](bool marcado) {
        cmbTipoUniFiscal->setEnabled(marcado);
        // Clears the unit so that the user has to pick one each time the option is switched on.
        if (marcado)
            cmbTipoUniFiscal->setCurrentIndex(-1);
    });
    connect(btnCalcular, &QPushButton::clicked, this, &TfrmAtualizacaoMonetariaParcelas::btnCalcularClick);
    connect(btnFechar, &QPushButton::clicked, this, &TF_Padrao::FecharJanela);

    // These are the controls that eventFilter guards. A new calculation parameter has to be added
    // here, or it could be changed while an old calculation still stands.
    FParametros = {rdbParcelaAtual, rdbParcelaAnterior, rdbValorAtual, rdbValorOriginal, chkIndiceMultiplicador,
                   edtIndiceMultiplicador, chkValorFixo, edtValorFixo, chkUnidadeFiscal, cmbTipoUniFiscal,
                   rdbCientifico, rdbAMaior, rdbNenhum, edtDecimaisArred, edtValorMinimo, edtValorMaximo};
    FParametros.append(QList<QWidget *>(rdgDataBase.begin(), rdgDataBase.end()));
    for (QWidget *controle : FParametros) {
        controle->installEventFilter(this);
        if (auto *caixa = qobject_cast<QAbstractSpinBox *>(controle))
            caixa->installEventFilter(this);
    }
    return aba;
}

QWidget *TfrmAtualizacaoMonetariaParcelas::CriarAbaPrevia()
{
    auto *aba = new QWidget(this);
    grdPrevia = CriarGrade(aba, true);
    grdPrevia->setObjectName(QStringLiteral("grdPrevia"));
    pbAtualizando = new QProgressBar(aba);
    pbAtualizando->setVisible(false);
    // Wraps the bar so that Aplicar can report progress without knowing the widget; the bar must
    // exist first.
    FProgresso = std::make_unique<TcxProgressControl>(pbAtualizando);
    btnAplicar = new QPushButton(QStringLiteral("&Aplicar"), aba);
    auto *btnFechar = new QPushButton(QStringLiteral("&Fechar"), aba);
    ImgBotao(btnAplicar, 4);
    ImgBotao(btnFechar, 24);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnAplicar);
    botoes->addStretch();
    botoes->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(aba);
    layout->addWidget(grdPrevia, 1);
    layout->addWidget(pbAtualizando);
    layout->addLayout(botoes);
    connect(btnAplicar, &QPushButton::clicked, this, &TfrmAtualizacaoMonetariaParcelas::btnAplicarClick);
    connect(btnFechar, &QPushButton::clicked, this, &TF_Padrao::FecharJanela);
    return aba;
}

void TfrmAtualizacaoMonetariaParcelas::CarregarUnidades()
{
    ExecutarAcao(this, [this] {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("select SIGLA, DESCRICAO, TIPO from UVE_UNI_FISCAL order by DESCRICAO"));
        consulta.Executar();
        while (consulta.Proximo()) {
            // The description is what the user sees; the SIGLA goes in the default user role and
            // the TIPO in the role after it. ParametrosDaTela reads them back from those same two
            // roles.
            cmbTipoUniFiscal->addItem(consulta.Valor(1).toString(), consulta.Valor(0).toString());
            cmbTipoUniFiscal->setItemData(cmbTipoUniFiscal->count() - 1, consulta.Valor(2).toInt(), Qt::UserRole + 1);
            cmbTipoUniFiscal->setItemData(cmbTipoUniFiscal->count() - 1,
                                          QStringLiteral("Sigla: %1  Tipo: %2").arg(consulta.Valor(0).toString()).arg(consulta.Valor(2).toInt()),
                                          Qt::ToolTipRole);
        }
        // Adding the first item to an empty combo box selects it, so the selection is cleared to
        // start with no unit.
        cmbTipoUniFiscal->setCurrentIndex(-1);
    });
}

// The dictionary's fields of the debts and three of the carnê and its
// instalments.
void TfrmAtualizacaoMonetariaParcelas::MontaFiltro()
{
    ExecutarAcao(this, [this] {
        Filtro.SetMode(TConstrutorDeFiltro::moSQL);
        dicEncherFiltro(DicCamposLink(Info.Modulo).Tabela_Dados.toUpper(), Filtro, this, QString(), false);
        // The names carry the table aliases b and f, so the resulting filter text works only in a
        // query that uses the same aliases.
        Filtro.AddCampos(QStringLiteral("b.referencial_carne"), QStringLiteral("Carnê"), u'N', 20, 0, QString(),
                         QStringLiteral("ecNormal"));
        Filtro.AddCampos(QStringLiteral("b.parcela"), QStringLiteral("Parcela"), u'N', 20, 0, QString(),
                         QStringLiteral("ecNormal"));
        Filtro.AddCampos(QStringLiteral("f.tributo"), QStringLiteral("Tributo do Carnê"), u'C', 2, 0, QString(),
                         QStringLiteral("ecNormal"));
    });
}

void TfrmAtualizacaoMonetariaParcelas::FormShow()
{
    TF_Padrao::FormShow();
    ExecutarAcao(this, [this] {
        // Read once from the server, so both dates start from the same day and do not depend on
        // the workstation clock.
        const QDate hoje = ServerToday();
        edtVencInicial->setDate(hoje);
        // When the next month is shorter, addMonths stops at its last day: 31 January gives the
        // end of February.
        edtVencFinal->setDate(hoje.addMonths(1));
    });
}

void TfrmAtualizacaoMonetariaParcelas::ExpandirGrades()
{
    grdParcelas->ExpandirTudo();
    grdPrevia->ExpandirTudo();
}

void TfrmAtualizacaoMonetariaParcelas::AtualizaPesquisa()
{
    // An empty optional means no limit on that side. The start date counts only when its box is
    // ticked and the date is valid; the end date needs its box both ticked and enabled.
    std::optional<QDate> inicial;
    std::optional<QDate> final;
    if (chkVencInicial->isChecked() && edtVencInicial->date().isValid())
        inicial = edtVencInicial->date();
    if (chkVencFinal->isChecked() && chkVencFinal->isEnabled())
        final = edtVencFinal->date();
    FAtualizacao->Pesquisar(FiltroPesquisa, inicial, final);
    // The rows have just been searched again, so both grids are expanded here, the preview
    // included.
    ExpandirGrades();
}

void TfrmAtualizacaoMonetariaParcelas::btnFiltrarClick()
{
    // Compared only when both limits are ticked. Equal dates pass, which allows a search for a
    // single day.
    if (chkVencInicial->isChecked() && chkVencFinal->isChecked() && edtVencFinal->date() < edtVencInicial->date()) {
        Dialogos().Mensagem(QStringLiteral("Filtrar Parcelas"), QStringLiteral("Data final deve ser maio do que a data inicial!"),
                            IDialogos::TIcone::Aviso);
        edtVencFinal->setFocus();
        return;
    }
    ExecutarAcao(this, [this] {
        Filtro.Executar();
        // A blank result means no condition was given; it becomes 0=0, which is true for every
        // row, so the query still receives a valid condition.
        FiltroPesquisa = Filtro.Resultado.trimmed().isEmpty() ? QStringLiteral("0=0") : Filtro.Resultado;
        AtualizaPesquisa();
    });
    // The icon tells whether a filter is in force: 25 when the result is blank, 26 when it holds a
    // condition.
    ImgBotao(btnFiltrar, Filtro.Resultado.trimmed().isEmpty() ? 25 : 26);
}

TParametrosReajuste TfrmAtualizacaoMonetariaParcelas::ParametrosDaTela() const
{
    TParametrosReajuste p;
    p.ValorAnterior = rdbParcelaAnterior->isChecked();
    p.UsarOriginal = rdbValorOriginal->isChecked();
    // Stores the position of the checked button: 0 from due date to today, 1 from creation to
    // today, 2 from creation to due date.
    for (int item = 0; item < rdgDataBase.size(); ++item)
        if (rdgDataBase.at(item)->isChecked())
            p.DataBase = item;
    p.UsarIndice = chkIndiceMultiplicador->isChecked();
    p.Indice = edtIndiceMultiplicador->value();
    p.UsarFixo = chkValorFixo->isChecked();
    p.Fixo = edtValorFixo->value();
    p.UsarUnidade = chkUnidadeFiscal->isChecked();
    // With nothing selected the unit fields keep their defaults, while UsarUnidade can still be
    // true; the parameters then go through ProblemasCalculo before any calculation.
    if (cmbTipoUniFiscal->currentIndex() >= 0) {
        p.SiglaUnidade = cmbTipoUniFiscal->currentData().toString();
        p.TipoUnidade = cmbTipoUniFiscal->currentData(Qt::UserRole + 1).toInt();
    }
    // The 5/4 rounding is the fallback when neither of the other two buttons is checked.
    p.Arredonda = rdbAMaior->isChecked() ? TA_maior : rdbNenhum->isChecked() ? TA_Nenhum : TA_Cientifico;
    p.Decimais = edtDecimaisArred->value();
    p.Minimo = edtValorMinimo->value();
    p.Maximo = edtValorMaximo->value();
    return p;
}

// Describes the adjustment in words for Aplicar. The choices come from the parameters kept by the
// calculation, the numbers and the unit from the controls as displayed, which keeps their
// Brazilian formatting. All nine places are filled by one arg call, so a percent sign followed by
// a digit in a unit name is not taken for another place.
QString TfrmAtualizacaoMonetariaParcelas::Expressao() const
{
    const TParametrosReajuste &p = FAtualizacao->Parametros();
    const QString arredonda = p.Arredonda == TA_maior ? QStringLiteral("À Maior")
                              : p.Arredonda == TA_Nenhum ? QStringLiteral("Nenhum")
                                                         : QStringLiteral("Padrão 5/4");
    return QStringLiteral("Calculado = %1; Valor utilizado = %2; Índice Multiplicador = %3; Valor Fixo = %4; "
                          "Unidade Fiscal = %5; Tipo de Arredondamento = %6; Decimais p/ Arredondamento = %7; "
                          "Valor Mínimo = %8; Valor Máximo = %9")
        .arg(p.ValorAnterior ? QStringLiteral("Sobre a parcela anterior") : QStringLiteral("Sobre a parcela atual"),
             p.UsarOriginal ? QStringLiteral("Original") : QStringLiteral("Atual"), edtIndiceMultiplicador->text(),
             edtValorFixo->text(), cmbTipoUniFiscal->currentText(), arredonda, edtDecimaisArred->text(),
             edtValorMinimo->text(), edtValorMaximo->text());
}

void TfrmAtualizacaoMonetariaParcelas::btnCalcularClick()
{
    ExecutarAcao(this, [this] {
        TParametrosReajuste p = ParametrosDaTela();
        // Gets the parameters, whether the list is empty and whether a calculation already stands,
        // and returns all the objections together, so the user sees them in one message.
        const QStringList problemas =
            ProblemasCalculo(p, FAtualizacao->Parcelas().rowCount() == 0, FAtualizacao->Calculado());
        if (!problemas.isEmpty()) {
            Dialogos().Mensagem(atumonj_TituloCalcular, problemas.join(QLatin1Char('\n')), IDialogos::TIcone::Aviso);
            return;
        }
        // Taken from the server only once the checks have passed, so a refused calculation does
        // not ask for the date.
        p.Hoje = ServerToday();
        FAtualizacao->Calcular(p);
        btnCalcular->setText(QStringLiteral("Calculado"));
        // Changing tab moves the focus, and with a calculation in force a parameter control
        // gaining it would raise the question. The flag makes GuardaParametros let such events
        // through.
        FTrocandoAba = true;
        pgcPrincipal->setCurrentIndex(2);
        FTrocandoAba = false;
        ExpandirGrades();
        Dialogos().Mensagem(atumonj_TituloCalcular, QStringLiteral("Processamento de cálculo realizado com êxito!"),
                            IDialogos::TIcone::Informacao);
    }, atumonj_TituloCalcular);
}

void TfrmAtualizacaoMonetariaParcelas::btnAplicarClick()
{
    ExecutarAcao(this, [this] {
        // Both conditions are tested before anything is shown: an empty list without a calculation
        // gives a message of two lines.
        QStringList problemas;
        if (FAtualizacao->Parcelas().rowCount() == 0)
            problemas << QStringLiteral("Não existem registros para realizar a atualização");
        if (!FAtualizacao->Calculado())
            problemas << QStringLiteral("É necessário calcular antes de aplicar");
        if (!problemas.isEmpty()) {
            Dialogos().Mensagem(atumonj_TituloAplicar, problemas.join(QLatin1Char('\n')), IDialogos::TIcone::Aviso);
            return;
        }
        pbAtualizando->setVisible(true);
        // The form keeps ownership of the progress object and only lends the pointer for the
        // duration of the call.
        FAtualizacao->Aplicar(Expressao(), FProgresso.get());
        FProgresso->EndProgress();
        pbAtualizando->setVisible(false);
        btnCalcular->setText(QStringLiteral("&Calcular"));
        ExpandirGrades();
        Dialogos().Mensagem(atumonj_TituloAplicar, QStringLiteral("Processamento de atualização dos valores terminado com êxito!"),
                            IDialogos::TIcone::Informacao);
    }, atumonj_TituloAplicar);
    // Placed after the action so that the bar is also ended and hidden when the action returned
    // early.
    FProgresso->EndProgress();
    pbAtualizando->setVisible(false);
}

// Returns true when the control may be used: no calculation would be lost, the form itself is
// moving the focus, or the user accepted losing it. On a yes the calculation is dropped before the
// control changes, so btnAplicarClick then demands a new one.
bool TfrmAtualizacaoMonetariaParcelas::GuardaParametros()
{
    if (!FAtualizacao->Calculado() || FTrocandoAba || FPerguntando)
        return true;
    // The dialog takes the focus and gives it back, which can send the control another FocusIn;
    // without this flag the question could be asked again while still open.
    FPerguntando = true;
    const bool continuar = Dialogos().Pergunta(
        QStringLiteral("Calcular Novamente?"),
        QStringLiteral("Se alterar os parâmetros do cálculo, será necessário calcular novamente! Deseja continuar?"));
    FPerguntando = false;
    if (continuar) {
        FAtualizacao->Descalcular();
        btnCalcular->setText(QStringLiteral("Calcular"));
        return true;
    }
    // The panel is not in FParametros, so moving the focus there raises no new question.
    pnlReajuste->setFocus();
    return false;
}

// A parameter control entered (or clicked) while a calculation is in force
// asks first; a No keeps the calculation and swallows the click.
bool TfrmAtualizacaoMonetariaParcelas::eventFilter(QObject *objeto, QEvent *evento)
{
    // Focus alone is not enough: a control that already had it when the calculation was made is
    // caught by the click or the key press.
    const bool entrada = evento->type() == QEvent::FocusIn || evento->type() == QEvent::MouseButtonPress
                         || evento->type() == QEvent::KeyPress;
    // An object that is not a widget casts to null, which is not in the list, so it goes straight
    // to the base class.
    if (entrada && FParametros.contains(qobject_cast<QWidget *>(objeto)) && !GuardaParametros())
        return evento->type() != QEvent::FocusIn;
    return TF_Padrao::eventFilter(objeto, evento);
}

void TfrmAtualizacaoMonetariaParcelas::AbaMudou()
{
    // Expanding the grids right after a tab change may come with focus events, so the question is
    // held back meanwhile.
    FTrocandoAba = true;
    ExpandirGrades();
    FTrocandoAba = false;
}

#include "moc_frmAtualizacaoMonetariaParcelas.cpp"
