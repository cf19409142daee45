/*
 * Shows the guides of one execution in a master grid, with the debt lines and payments of the
 * current guide below it, and runs the button actions on that guide. Abrir makes the
 * TGuiasProcesso object and ReabrirGuias loads the guides; a change of the current row then goes
 * to GuiaMudou, which reloads the two detail sets and resets the buttons and the label. Before
 * Abrir the guide set is closed, GuiaAtual gives 0 and the actions stop there, which is why they
 * use FAcoes without testing it. A posting gets its value and date through the replaceable
 * function FPedirBaixa.
 */
#include "PaginaGuiasProcesso.h"

#include "AcaoJanela.h"
#include "CampoData.h"
#include "ConjuntoDados.h"
#include "Constantes.h"
#include "Dialogos.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "FuncoesTexto.h"
#include "GradeKolt.h"
#include "GuiasProcesso.h"
#include "ImagensPadrao.h"
#include "ImpressaoGrade.h"
#include "ImprimirGrade.h"
#include "ImprimirGuiaQuita.h"
#include "SincronizaGrade.h"

#include <QCheckBox>
#include <QColor>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QPushButton *guiaspag_Botao(QWidget *pai, const char *nome, const QString &texto, int figura)
{
    auto *botao = new QPushButton(texto, pai);
    botao->setObjectName(QString::fromLatin1(nome));
    ImgBotao(botao, figura);
    return botao;
}

// The field stays a QDateTime and only its display is cut to the day, so code that needs a plain
// date takes it with toDateTime().date(). Captions are read as UTF-8 because they carry accents,
// as in "Data Criação".
TCampo guiaspag_Data(const char *nome, const char *rotulo)
{
    TCampo campo = NovoCampo(QString::fromLatin1(nome), QMetaType::QDateTime, QString::fromUtf8(rotulo), true, 0, 11);
    campo.FormatoExibicao = QStringLiteral("dd/MM/yyyy");
    return campo;
}

TCampo guiaspag_Valor(const char *nome, const char *rotulo)
{
    TCampo campo = NovoCampo(QString::fromLatin1(nome), QMetaType::Double, QString::fromUtf8(rotulo), true, 0, 12);
    campo.FormatoExibicao = QStringLiteral(",0.00");
    campo.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
    return campo;
}

// Other methods here read REFERENCIAL, REF_CARNE, VENCIMENTO, VALOR and STATUS by these names, so
// renaming a field breaks them as well as the grid.
void guiaspag_CamposGuias(TConjuntoDados &dados)
{
    dados.AdicionarCampo(NovoCampo(QStringLiteral("REFERENCIAL"), QMetaType::Int, QStringLiteral("Guia"), true, 0, 8));
    dados.AdicionarCampo(guiaspag_Data("VENCIMENTO", "Vencimento"));
    dados.AdicionarCampo(guiaspag_Valor("VALOR", "Valor"));
    dados.AdicionarCampo(guiaspag_Valor("VALOR_PAGO", "Valor Pago"));
    TCampo status = NovoCampo(QStringLiteral("STATUS"), QMetaType::Int, QStringLiteral("Status"), true, 0, 14);
    // Only the text shown is replaced. The field keeps its integer code, which the colour rule in
    // Montar reads through Qt::EditRole and Baixar compares with 4.
    status.TextoExibicao = [](const QVariant &v) { return TGuiasProcesso::TextoStatus(v.toInt()); };
    dados.AdicionarCampo(status);
    dados.AdicionarCampo(guiaspag_Data("DTPAGTO", "Data Pagamento"));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("REF_CARNE"), QMetaType::Int, QStringLiteral("Ref. Carnê"), true, 0, 8));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("MODULO"), QMetaType::QString, QStringLiteral("Módulo"), true, 4, 6));
    dados.AdicionarCampo(guiaspag_Data("DATA_CRIACAO", "Data Criação"));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("USUARIO"), QMetaType::QString, QStringLiteral("Usuário"), true, 0, 18));
    // The field is declared in either case and TGuiasProcesso decides whether its column shows.
    // The answer is taken once, while the page is being built, so a later change does not reach a
    // page already made.
    dados.AdicionarCampo(NovoCampo(QStringLiteral("RESPONSAVEL_GUIA"), QMetaType::QString, QStringLiteral("Responsável"),
                                   TGuiasProcesso::MostrarResponsavel(), 0, 24));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("DT_CALCULO"), QMetaType::QDateTime, QStringLiteral("Data Cálculo"), false));
}

void guiaspag_CamposDividas(TConjuntoDados &dados)
{
    dados.AdicionarCampo(NovoCampo(QStringLiteral("REFERENCIAL"), QMetaType::Int, QStringLiteral("Referencial"), true, 0, 8));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("REF_LOTE"), QMetaType::Int, QStringLiteral("Guia"), true, 0, 8));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("TIPO"), QMetaType::Int, QStringLiteral("Tipo"), true, 0, 5));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("REF_ORIGEM"), QMetaType::Int, QStringLiteral("Origem"), true, 0, 8));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("MODULO"), QMetaType::QString, QStringLiteral("Módulo"), true, 4, 6));
    dados.AdicionarCampo(guiaspag_Valor("VALOR", "Valor"));
    dados.AdicionarCampo(guiaspag_Valor("CORRECAO", "Correção"));
    dados.AdicionarCampo(guiaspag_Valor("MULTA", "Multa"));
    dados.AdicionarCampo(guiaspag_Valor("JUROS", "Juros"));
}

void guiaspag_CamposPagamentos(TConjuntoDados &dados)
{
    dados.AdicionarCampo(guiaspag_Data("DATA_PAGTO", "Data Pagamento"));
    dados.AdicionarCampo(guiaspag_Valor("VALOR_PAGO", "Valor Pago"));
    TCampo status = NovoCampo(QStringLiteral("STATUS"), QMetaType::Int, QStringLiteral("Status"), true, 0, 14);
    // A code outside the table gives an empty text instead of an index past its end. If the table
    // had 5 entries, code 4 would show its text, while 5 and -1 would show nothing.
    status.TextoExibicao = [](const QVariant &v) {
        const int codigo = v.toInt();
        return codigo >= 0 && codigo < vt_Status_Movimento.Count() ? vt_Status_Movimento.Texto(codigo) : QString();
    };
    dados.AdicionarCampo(status);
    dados.AdicionarCampo(NovoCampo(QStringLiteral("REF_MOVIMENTO"), QMetaType::Int, QStringLiteral("Ref. Movimento"), true, 0, 10));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("REF_PARCELA"), QMetaType::Int, QStringLiteral("Ref. Parcela"), true, 0, 10));
}

// The grid is a child of pai, but setModel does not make it the owner of dados: the data set
// belongs to the page.
TGradeKolt *guiaspag_Grade(QWidget *pai, const char *nome, TConjuntoDados *dados)
{
    auto *grade = new TGradeKolt(pai);
    grade->setObjectName(QString::fromLatin1(nome));
    grade->setModel(dados);
    SincronizarGradeConjunto(grade, dados);
    return grade;
}

} // namespace

// The proposed value and date are already in the fields, so the clerk can confirm them as they
// stand. ValorEmTexto writes the text that Valor later reads back with NumeroBrasileiro, so both
// must keep to the same number format.
TfrmDadosBaixa::TfrmDadosBaixa(double valor, const QDate &data, QWidget *pai)
    : QDialog(pai)
{
    setObjectName(QStringLiteral("frmDadosBaixa"));
    setWindowTitle(QStringLiteral("Dados da Baixa"));
    edValorPago = new QLineEdit(ValorEmTexto(valor), this);
    edValorPago->setObjectName(QStringLiteral("edValorPago"));
    edValorPago->setAlignment(Qt::AlignRight);
    edDataPagamento = NovoCampoDataVazia(this, QStringLiteral("edDataPagamento"));
    MostrarDataNoCampo(edDataPagamento, data);
    btConfirmar = guiaspag_Botao(this, "btConfirmar", QStringLiteral("&Confirmar"), 1);
    btCancelar = guiaspag_Botao(this, "btCancelar", QStringLiteral("C&ancelar"), 23);
    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("Valor Pago:"), edValorPago);
    campos->addRow(QStringLiteral("Data Pagamento:"), edDataPagamento);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btConfirmar);
    botoes->addWidget(btCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addLayout(botoes);
    // Ties the dialog to the size its contents ask for, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Goes through Confirmar and not straight to accept, so that bad input keeps the dialog open.
    // Cancelling needs no such check.
    connect(btConfirmar, &QPushButton::clicked, this, [this] { Confirmar(); });
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// valor is written only on success, so the caller's earlier number survives a false result. Zero
// and negative numbers still return true here; Confirmar is what turns them away.
bool TfrmDadosBaixa::Valor(double &valor) const
{
    const std::optional<double> numero = NumeroBrasileiro(edValorPago->text());
    if (!numero)
        return false;
    valor = *numero;
    return true;
}

QDate TfrmDadosBaixa::Data() const
{
    return DataDoCampo(edDataPagamento);
}

// Checks the value first and the date second, and stops at the first problem with the focus on its
// field. With "0" typed and no date given, the clerk hears only about the value; once that is
// mended, the next try reports the date.
void TfrmDadosBaixa::Confirmar()
{
    double valor = 0;
    if (!Valor(valor) || valor <= 0) {
        Dialogos().Mensagem(QStringLiteral("Dados da Baixa"), QStringLiteral("Informe um valor pago válido."),
                            IDialogos::TIcone::Aviso);
        edValorPago->setFocus();
        return;
    }
    if (!Data().isValid()) {
        Dialogos().Mensagem(QStringLiteral("Dados da Baixa"), QStringLiteral("Informe a data do pagamento."),
                            IDialogos::TIcone::Aviso);
        edDataPagamento->setFocus();
        return;
    }
    accept();
}

// The three data sets must exist before Montar, which hands them to the grids. Debts and payments
// keep one SQL and change only its parameter; the guides get theirs in ReabrirGuias, because it
// depends on the check box. Nothing is queried here.
TPaginaGuiasProcesso::TPaginaGuiasProcesso(QWidget *pai)
    : QWidget(pai)
{
    setObjectName(QStringLiteral("PaginaGuiasProcesso"));
    FGuias = new TConjuntoDados(QStringLiteral("qryGuias"), this);
    FGuias->DefinirCamposChave(QStringLiteral("REFERENCIAL"));
    guiaspag_CamposGuias(*FGuias);
    FDividas = new TConjuntoDados(QStringLiteral("qryDividasGuia"), this);
    FDividas->DefinirSQL(TGuiasProcesso::SQLDividasGuia);
    guiaspag_CamposDividas(*FDividas);
    FPagamentos = new TConjuntoDados(QStringLiteral("qryPagamentosGuia"), this);
    FPagamentos->DefinirSQL(TGuiasProcesso::SQLPagamentosGuia);
    guiaspag_CamposPagamentos(*FPagamentos);
    // The default way to ask: valor and data come in as the proposal and go out as the answer, and
    // stay as they were when the dialog is left. The result of Valor needs no test, since
    // Confirmar accepts only after the same reading succeeded. window() is asked at the time of
    // the call, when the page already sits in its final window.
    FPedirBaixa = [this](double &valor, QDate &data) {
        TfrmDadosBaixa dialogo(valor, data, window());
        if (dialogo.exec() != QDialog::Accepted)
            return false;
        dialogo.Valor(valor);
        data = dialogo.Data();
        return true;
    };
    Montar();
}

// Defined here because the header only forward-declares TGuiasProcesso, and unique_ptr needs the
// complete type to delete it.
TPaginaGuiasProcesso::~TPaginaGuiasProcesso() = default;

void TPaginaGuiasProcesso::Montar()
{
    ckCanceladas = new QCheckBox(QStringLiteral("Exibir Guias Canceladas"), this);
    ckCanceladas->setObjectName(QStringLiteral("ckCanceladas"));
    btCancelarGuia = guiaspag_Botao(this, "btCancelarGuia", QStringLiteral("Cancelar Guia"), 22);
    btBaixar = guiaspag_Botao(this, "btBaixar", QStringLiteral("&Baixar"), 1);
    btRestituir = guiaspag_Botao(this, "btRestituir", QStringLiteral("Restituir"), 23);
    btImprimir = new QToolButton(this);
    btImprimir->setObjectName(QStringLiteral("btImprimir"));
    btImprimir->setText(QStringLiteral("Imprimir"));
    btImprimir->setPopupMode(QToolButton::InstantPopup);
    btImprimir->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto *menu = new QMenu(btImprimir);
    menu->addAction(QStringLiteral("Boleto"), this, [this] { ExecutarAcao(this, [this] { ImprimirBoleto(); }); });
    menu->addAction(QStringLiteral("Dados da Guia"), this, [this] { ExecutarAcao(this, [this] { ImprimirDadosGuia(); }); });
    btImprimir->setMenu(menu);

    grdGuias = guiaspag_Grade(this, "grdGuias", FGuias);
    // The status is read by row through the model, since Valor would give that of the current row
    // and not of the row being drawn. The text is bold for any status, but a code outside the
    // colour table sets no colour of its own.
    grdGuias->DefinirRegraCelula(QStringLiteral("STATUS"), [this](int linha) {
        TEstiloCelula estilo;
        estilo.Negrito = true;
        const int status =
            FGuias->index(linha, FGuias->IndiceCampo(QStringLiteral("STATUS"))).data(Qt::EditRole).toInt();
        if (status >= 0 && status < vt_Cores_Status_Carnes.Count())
            estilo.Texto = QColor(QRgb(vt_Cores_Status_Carnes[status]));
        return estilo;
    });
    grdDividas = guiaspag_Grade(this, "grdDividas", FDividas);
    grdPagamentos = guiaspag_Grade(this, "grdPagamentos", FPagamentos);
    lbPagamentos = new QLabel(QStringLiteral("Pagamentos da Dívida Selecionada"), this);
    lbPagamentos->setObjectName(QStringLiteral("lbPagamentos"));

    auto *topo = new QHBoxLayout;
    topo->addWidget(ckCanceladas);
    topo->addStretch();
    // The list type is spelled out because QPushButton and QToolButton pointers give a plain
    // braced list no common type to deduce.
    for (QWidget *botao : std::initializer_list<QWidget *>{btCancelarGuia, btBaixar, btRestituir, btImprimir})
        topo->addWidget(botao);
    auto *baixo = new QWidget(this);
    auto *colunas = new QHBoxLayout(baixo);
    colunas->setContentsMargins(0, 0, 0, 0);
    auto *esquerda = new QVBoxLayout;
    esquerda->addWidget(new QLabel(QStringLiteral("Divida(s) da Guia Selecionada"), baixo));
    esquerda->addWidget(grdDividas);
    auto *direita = new QVBoxLayout;
    direita->addWidget(lbPagamentos);
    direita->addWidget(grdPagamentos);
    colunas->addLayout(esquerda, 3);
    colunas->addLayout(direita, 2);
    auto *divisor = new QSplitter(Qt::Vertical, this);
    divisor->addWidget(grdGuias);
    divisor->addWidget(baixo);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(divisor, 1);

    connect(ckCanceladas, &QCheckBox::toggled, this, [this] { ExecutarAcao(this, [this] { ReabrirGuias(); }); });
    // Follows the user from guide to guide. ReabrirGuias also calls GuiaMudou directly, so the
    // details are right after a reload whether or not this signal came.
    connect(FGuias, &TConjuntoDados::RegistroMudou, this, [this] { ExecutarAcao(this, [this] { GuiaMudou(); }); });
    connect(btCancelarGuia, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { CancelarGuia(); }); });
    connect(btBaixar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Baixar(); }); });
    connect(btRestituir, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Restituir(); }); });
}

// May be called again for another execution: the earlier TGuiasProcesso is destroyed and replaced.
// It must be in place before ReabrirGuias, which reads the execution number back from it.
void TPaginaGuiasProcesso::Abrir(int execucao)
{
    FAcoes = std::make_unique<TGuiasProcesso>(execucao);
    ReabrirGuias();
}

// Gives 0 when the set is closed or has no rows, and the callers take 0 to mean that there is no
// guide.
int TPaginaGuiasProcesso::GuiaAtual() const
{
    return FGuias->Ativo() && !FGuias->Vazio() ? FGuias->Valor(QStringLiteral("REFERENCIAL")).toInt() : 0;
}

void TPaginaGuiasProcesso::ReabrirGuias()
{
    // The check box can be toggled before Abrir, when there is no execution to query yet.
    if (!FAcoes)
        return;
    // Taken before Fechar, because the current row is lost once the set is closed.
    const int guia = GuiaAtual();
    FGuias->Fechar();
    FGuias->DefinirSQL(TGuiasProcesso::SqlGuias(ckCanceladas->isChecked()));
    FGuias->DefinirParametro(QStringLiteral("E"), FAcoes->Execucao());
    FGuias->Abrir();
    // Returns the user to the guide they were on. If it is no longer listed, as may happen to a
    // guide just cancelled while the box is unchecked, the page goes on with whatever row the
    // reopened set stands on.
    if (guia != 0)
        FGuias->Localizar(QStringLiteral("REFERENCIAL"), guia);
    GuiaMudou();
}

void TPaginaGuiasProcesso::GuiaMudou()
{
    const int guia = GuiaAtual();
    // Both sets hang on the guide, not on the debt line chosen. They are reloaded before the
    // buttons are set, because PodeRestituir is told whether the new guide has debts. With no
    // guide the parameter is 0, so the rows of the previous guide do not stay on screen.
    for (TConjuntoDados *dados : {FDividas, FPagamentos}) {
        dados->Fechar();
        dados->DefinirParametro(QStringLiteral("GUIA"), guia);
        dados->Abrir();
    }
    const int status = FGuias->Valor(QStringLiteral("STATUS")).toInt();
    // Guards the three calls below: && stops at a false temGuia, so FAcoes is not used while it is
    // null, and with guide 0 the buttons go off without asking it.
    const bool temGuia = FAcoes && guia != 0;
    btCancelarGuia->setEnabled(temGuia && FAcoes->PodeCancelar(true, status));
    btBaixar->setEnabled(temGuia && FAcoes->PodeBaixar(true));
    btRestituir->setEnabled(temGuia && FAcoes->PodeRestituir(true, status, !FDividas->Vazio()));
    // Printing asks only for a current guide, whatever its status.
    btImprimir->setEnabled(guia != 0);
    // The label breaks its line where the text holds a carriage return.
    lbPagamentos->setText(guia == 0 ? QStringLiteral("Pagamentos da Dívida Selecionada")
                                    : TGuiasProcesso::RotuloPagamentos(
                                          guia, FGuias->Valor(QStringLiteral("VENCIMENTO")).toDateTime().date())
                                          .replace(u'\r', u'\n'));
}

void TPaginaGuiasProcesso::CancelarGuia()
{
    const int guia = GuiaAtual();
    if (guia == 0 || !Dialogos().Pergunta(QStringLiteral("Cancelar Guia de Quitação"),
                                          QStringLiteral("Deseja Realmente Cancelar Esta Guia de Quitação?")))
        return;
    // The reload follows success and failure alike, and comes before the message, so the grid
    // behind the message is already current.
    const bool cancelada = FAcoes->Cancelar(guia);
    ReabrirGuias();
    if (cancelada)
        Dialogos().Mensagem(QStringLiteral("Feito!"), QStringLiteral("Guia Cancelada com Sucesso!"),
                            IDialogos::TIcone::Informacao);
    else
        Dialogos().Mensagem(QStringLiteral("Atenção!!!"), QStringLiteral("Ocorreu um erro. Guia não Cancelada."),
                            IDialogos::TIcone::Erro);
}

void TPaginaGuiasProcesso::Baixar()
{
    const int guia = GuiaAtual();
    if (guia == 0)
        return;
    // GuiaMudou enables the button without giving the status to PodeBaixar, so the button can be
    // on for a guide that may not be posted, and this test stops it before the clerk is asked
    // anything. Status 3 goes on; 4 and above are refused.
    if (FGuias->Valor(QStringLiteral("STATUS")).toInt() >= 4) {
        Dialogos().Mensagem(QStringLiteral("Baixar Guia"), QStringLiteral("Não é possível baixar guia com o status atual!"),
                            IDialogos::TIcone::Aviso);
        return;
    }
    // The proposal is the guide's full value with the date from ServerToday. FPedirBaixa may
    // change both, and what it leaves in them is what gets posted.
    double valor = FGuias->Valor(QStringLiteral("VALOR")).toDouble();
    QDate data = ServerToday();
    if (!FPedirBaixa(valor, data))
        return;
    bool baixou = false;
    // The guides are reloaded when the posting throws too, and the bare throw then passes the same
    // exception on to the caller.
    try {
        baixou = FAcoes->Baixar(guia, valor, data);
    } catch (...) {
        ReabrirGuias();
        throw;
    }
    ReabrirGuias();
    if (baixou)
        Dialogos().Mensagem(QStringLiteral("Baixar Guia"), QStringLiteral("Baixa concluída com sucesso!"),
                            IDialogos::TIcone::Informacao);
}

void TPaginaGuiasProcesso::Restituir()
{
    const int guia = GuiaAtual();
    if (guia == 0)
        return;
    // The movement comes from the current row of the payments grid, so the row selected there
    // matters. With no payments it is 0, and the decision on what to do with that is left to
    // FAcoes.
    const int movimento = FPagamentos->Vazio() ? 0 : FPagamentos->Valor(QStringLiteral("REF_MOVIMENTO")).toInt();
    if (!FAcoes->Restituir(guia, movimento))
        return;
    Dialogos().Mensagem(QStringLiteral("Restituido"), QStringLiteral("A restituição da Guia foi efetuada com sucesso."),
                        IDialogos::TIcone::Informacao);
    ReabrirGuias();
    // Has to come after ReabrirGuias, whose call to GuiaMudou sets this button afresh. It stays
    // off until the next GuiaMudou, for example when the user moves to another guide.
    btRestituir->setEnabled(false);
}

void TPaginaGuiasProcesso::ImprimirBoleto()
{
    const int guia = GuiaAtual();
    if (guia != 0)
        ImprimirGuiaQuita(guia, 7);
}

// Prints the debts grid as it stands, with the guide itself only in the title. The two agree
// because GuiaMudou has already filled that grid for the current guide. The title data comes from
// the loaded row, with no new query.
void TPaginaGuiasProcesso::ImprimirDadosGuia()
{
    if (GuiaAtual() == 0)
        return;
    TGuiaParcela guia;
    guia.Referencial = GuiaAtual();
    guia.RefCarne = FGuias->Valor(QStringLiteral("REF_CARNE")).toInt();
    guia.Vencimento = FGuias->Valor(QStringLiteral("VENCIMENTO")).toDateTime().date();
    guia.Valor = FGuias->Valor(QStringLiteral("VALOR")).toDouble();
    guia.Status = FGuias->Valor(QStringLiteral("STATUS")).toInt();
    PrintGrid(*grdDividas, TGuiasProcesso::TituloDadosGuia(guia), QString(), true, 0);
}
