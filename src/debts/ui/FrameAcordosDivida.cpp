#include "FrameAcordosDivida.h"

#include "AcaoJanela.h"
#include "CampoData.h"
#include "ConjuntoDados.h"
#include "ControlaGridCarnesGrade.h"
#include "DetalhesBaixa.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "F_DetalhesBaixa.h"
#include "FuncoesDB.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "ManutCarne.h"
#include "ManutParcelaAcordo.h"
#include "ObjetosAcordoDivida.h"
#include "ResumoGrade.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace frameAcordosDivida {

// The columns the grid does not show: keys, flags and what the groups say.
const QStringList Ocultas = {QStringLiteral("REFCARNE"),        QStringLiteral("STATUS"),       QStringLiteral("STATUSPARCELA"),
                             QStringLiteral("PARCELA"),         QStringLiteral("TIPO_CARNE"),   QStringLiteral("CARNEINICIAL"),
                             QStringLiteral("RESPONSAVEL_CARNE"), QStringLiteral("FORMATDIV"),  QStringLiteral("FORMACDIV"),
                             QStringLiteral("FORMEXEC"),        QStringLiteral("FORMACEXEC"),   QStringLiteral("TOTAL"),
                             QStringLiteral("DESCONTO"),        QStringLiteral("DATA_CRIACAO"), QStringLiteral("DATA_CANCELAMENTO"),
                             QStringLiteral("PROCESSO"),        QStringLiteral("USUARIO_CRIACAO"), QStringLiteral("USUARIO_CANCELAMENTO"),
                             QStringLiteral("AVISO"),           QStringLiteral("V_Status_Carne"), QStringLiteral("V_DescricaoCarne")};

double ValorDigitado(const QString &texto)
{
    QString limpo = texto.trimmed();
    if (limpo.contains(QLatin1Char(',')))
        limpo = limpo.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    return limpo.toDouble();
}

QString TextoValor(double valor) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(valor, 'f', 2); }

void Informar(const QString &texto) { Dialogos().Mensagem(QStringLiteral("Atenção!!!"), texto, IDialogos::TIcone::Informacao); }

} // namespace frameAcordosDivida

using namespace frameAcordosDivida;

TFrameAcordosDivida::TFrameAcordosDivida(QWidget *pai)
    : QWidget(pai)
    , FObjetos(TFabrica<IObjetosAcordoDivida>::Criar())
    , FBaixas(std::make_unique<TConjuntoDados>(QStringLiteral("qryBaixasAcordo")))
{
    auto *layout = new QVBoxLayout(this);
    pgcAcordos = new QTabWidget(this);
    layout->addWidget(pgcAcordos, 1);
    auto *acordos = new QWidget(pgcAcordos);
    auto *composicao = new QWidget(pgcAcordos);
    auto *baixas = new QWidget(pgcAcordos);
    MontarAcordos(acordos);
    MontarComposicao(composicao);
    MontarBaixas(baixas);
    pgcAcordos->addTab(acordos, QStringLiteral("Acordos Existentes"));
    pgcAcordos->addTab(composicao, QStringLiteral("Composição do Carnê"));
    pgcAcordos->addTab(baixas, QStringLiteral("Detalhes das Baixas"));
    connect(pgcAcordos, &QTabWidget::currentChanged, this, [this](int pagina) {
        if (FStatusBaixa != 0 && pagina != 0) {
            const QSignalBlocker bloqueio(pgcAcordos);
            pgcAcordos->setCurrentIndex(0);
            return;
        }
        if (pagina == 2)
            ExecutarAcao(this, [this] { MostrarBaixas(); });
    });
    Botoes();
}

TFrameAcordosDivida::~TFrameAcordosDivida() = default;

void TFrameAcordosDivida::MontarAcordos(QWidget *pagina)
{
    auto *layout = new QVBoxLayout(pagina);
    lblFormula = new QLabel(QStringLiteral("Fórmula do Acordo / Dívida: "), pagina);
    lblFormula->setToolTip(QStringLiteral("Este acordo teve sua fórmula excluída."));
    layout->addWidget(lblFormula);
    grdAcordos = new TGradeKolt(pagina);
    grdAcordos->setObjectName(QStringLiteral("grdAcordos"));
    grdAcordos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAcordos->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(grdAcordos, 1);

    pnlManutencao = new QGroupBox(pagina);
    auto *painel = new QVBoxLayout(pnlManutencao);
    auto *campos = new QHBoxLayout;
    lblValor = new QLabel(QStringLiteral("Valor Pago"), pnlManutencao);
    lblValor->setMinimumWidth(140);
    edtValor = new QLineEdit(pnlManutencao);
    edtValor->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]{0,15}")), edtValor));
    edtDataPagto = new QDateTimeEdit(pnlManutencao);
    edtVencimento = new QDateTimeEdit(pnlManutencao);
    for (QDateTimeEdit *data : {edtDataPagto, edtVencimento}) {
        data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        PrepararCampoDataVazia(data);
    }
    lblSituacao = new QLabel(pnlManutencao);
    campos->addWidget(lblValor);
    campos->addWidget(edtValor);
    campos->addWidget(new QLabel(QStringLiteral("Data Pagamento"), pnlManutencao));
    campos->addWidget(edtDataPagto);
    campos->addWidget(new QLabel(QStringLiteral("Data Vencimento"), pnlManutencao));
    campos->addWidget(edtVencimento);
    campos->addWidget(new QLabel(QStringLiteral("Situação da Parcela:"), pnlManutencao));
    campos->addWidget(lblSituacao, 1);
    painel->addLayout(campos);
    auto *escolhas = new QHBoxLayout;
    escolhas->addWidget(new QLabel(QStringLiteral("Alterar Status da Parcela:"), pnlManutencao));
    rbRestituicao = new QRadioButton(QStringLiteral("Restituição"), pnlManutencao);
    rbAnular = new QRadioButton(QStringLiteral("Anular Parcela"), pnlManutencao);
    rbCancelarPagto = new QRadioButton(QStringLiteral("Pagamento Cancelado"), pnlManutencao);
    rbDataPagto = new QRadioButton(QStringLiteral("Alterar Data de Pagamento"), pnlManutencao);
    rbValorParcela = new QRadioButton(QStringLiteral("Alterar Valor da Parcela"), pnlManutencao);
    for (QRadioButton *escolha : {rbRestituicao, rbAnular, rbCancelarPagto, rbDataPagto, rbValorParcela}) {
        escolhas->addWidget(escolha);
        connect(escolha, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado)
                EscolhaMudou();
        });
    }
    escolhas->addStretch();
    painel->addLayout(escolhas);
    layout->addWidget(pnlManutencao);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    const auto botao = [&](const QString &texto, int imagem) {
        auto *b = new QPushButton(texto, pagina);
        if (imagem >= 0)
            ImgBotao(b, imagem);
        botoes->addWidget(b);
        return b;
    };
    btnDetalhesBaixa = botao(QStringLiteral("Ver Detalhes da Baixa"), -1);
    btnBaixar = botao(QStringLiteral("&Baixar"), 8);
    btnEditar = botao(QStringLiteral("&Editar"), -1);
    btnSalvar = botao(QStringLiteral("&Salvar"), 42);
    btnCancelar = botao(QStringLiteral("&Cancelar"), -1);
    layout->addLayout(botoes);
    // Leaving the payment date of a single posting values the instalment on it.
    connect(edtDataPagto, &QDateTimeEdit::editingFinished, this, [this] {
        if (FStatusBaixa != 1 || Selecionadas().size() != 1)
            return;
        ExecutarAcao(this, [this] {
            const int ref = Selecionadas().first().toInt();
            QDate data = DataDoCampo(edtDataPagto);
            if (!data.isValid())
                data = ServerToday();
            const QDate vencimento = ValorAtual(QStringLiteral("VENCIMENTO")).toDateTime().date();
            if (data > vencimento)
                edtValor->setText(TextoValor(ValorInicialBaixa(ref, data)));
            else if (data != ServerToday())
                edtValor->setText(TextoValor(ValorAtual(QStringLiteral("VALOR")).toDouble()));
        });
    });
    connect(btnBaixar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Baixar(); }, QStringLiteral("Erro!!!")); });
    connect(btnEditar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Editar(); }, QStringLiteral("Erro!!!")); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Salvar(); }, QStringLiteral("Erro!!!")); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { Cancelar(); });
    connect(btnDetalhesBaixa, &QPushButton::clicked, this, [this] {
        ExecutarAcao(this, [this] {
            const QVariant carne = ValorAtual(QStringLiteral("REFCARNE"));
            if (carne.isNull())
                return;
            auto *janela = new TF_DetalhesBaixa(window());
            janela->setAttribute(Qt::WA_DeleteOnClose);
            janela->Abrir(carne.toInt());
            janela->show();
        });
    });
}

void TFrameAcordosDivida::MontarComposicao(QWidget *pagina)
{
    auto *layout = new QVBoxLayout(pagina);
    grdContas = new TGradeKolt(pagina);
    grdDividas = new TGradeKolt(pagina);
    for (TGradeKolt *grade : {grdContas, grdDividas}) {
        grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
        layout->addWidget(grade, 1);
    }
}

void TFrameAcordosDivida::MontarBaixas(QWidget *pagina)
{
    auto *layout = new QVBoxLayout(pagina);
    auto *opcoes = new QHBoxLayout;
    chkTodasBaixas = new QCheckBox(QStringLiteral("Exibir todas as baixas"), pagina);
    chkTodosMovimentos = new QCheckBox(QStringLiteral("Exibir todos os movimentos"), pagina);
    opcoes->addWidget(chkTodasBaixas);
    opcoes->addWidget(chkTodosMovimentos);
    opcoes->addStretch();
    auto *imprimir = new QPushButton(QStringLiteral("&Imprimir"), pagina);
    auto *exportar = new QPushButton(QStringLiteral("&Exportar"), pagina);
    ImgBotao(imprimir, 32);
    opcoes->addWidget(imprimir);
    opcoes->addWidget(exportar);
    layout->addLayout(opcoes);
    grdBaixas = new TGradeKolt(pagina);
    grdBaixas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grdBaixas, 1);
    for (QCheckBox *caixa : {chkTodasBaixas, chkTodosMovimentos})
        connect(caixa, &QCheckBox::toggled, this, [this] { ExecutarAcao(this, [this] { MostrarBaixas(); }); });
    connect(imprimir, &QPushButton::clicked, this, [this] {
        ExecutarAcao(this, [this] {
            const QString carne = ValorAtual(QStringLiteral("REFCARNE")).toString();
            const QString filtro = chkTodasBaixas->isChecked()
                                       ? QString()
                                       : QStringLiteral("Parcela = ") + ValorAtual(QStringLiteral("PARCELA")).toString();
            PrintGrid(*grdBaixas, QStringLiteral("Baixas referente ao acordo: ") + carne, filtro, false, 30000);
        });
    });
    connect(exportar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { ExportaGride(*grdBaixas, false, QStringLiteral("XLS")); }); });
}

void TFrameAcordosDivida::MostrarDivida(int codigoDivida, int acordo)
{
    FDivida = codigoDivida;
    FAcordo = acordo;
    Cancelar();
    Recarregar();
    pgcAcordos->setCurrentIndex(0);
}

void TFrameAcordosDivida::Recarregar()
{
    FObjetos->PesquisarDivida(FDivida, FAcordo);
    TPesqCarne &pesquisa = FObjetos->Pesquisa();
    if (grdAcordos->ModeloOrigem() != &pesquisa.QueryCarnes()) {
        grdAcordos->setModel(&pesquisa.QueryCarnes());
        grdContas->setModel(&pesquisa.QueryContas());
        grdDividas->setModel(&pesquisa.QueryDividas());
        grdAcordos->DefinirResumos({TResumoGrade{QStringLiteral("VLR_PAGO"), TTipoResumo::Soma, QStringLiteral(",0.00")}});
        grdAcordos->AgruparPorColuna(QStringLiteral("V_DescricaoCarne"));
        FControle = new TControlaGridCarnesGrade(this);
        FControle->dxDBGrid = grdAcordos;
        FControle->ManutParcela = &FObjetos->ManutParcela().Referenciais;
        FControle->Configuar();
    }
    const TConjuntoDados &carnes = pesquisa.QueryCarnes();
    for (const QString &coluna : Ocultas) {
        const int indice = carnes.IndiceCampo(coluna);
        if (indice >= 0)
            grdAcordos->setColumnHidden(indice, true);
    }
    grdAcordos->ExpandirTudo();
    lblFormula->setText(QStringLiteral("Fórmula do Acordo / Dívida: ") + ValorAtual(QStringLiteral("FORMACDIV")).toString().trimmed()
                        + QStringLiteral(" / ") + ValorAtual(QStringLiteral("FORMATDIV")).toString().trimmed());
    Botoes();
}

void TFrameAcordosDivida::MostrarBaixas()
{
    const QVariant chave = chkTodasBaixas->isChecked() ? ValorAtual(QStringLiteral("REFCARNE")) : ValorAtual(QStringLiteral("REFPARCELA"));
    grdBaixas->setModel(nullptr);
    PrepararBaixasAcordo(*FBaixas, chave.isNull() ? -1 : chave.toInt(), chkTodasBaixas->isChecked(),
                         chkTodosMovimentos->isChecked() ? QList<int>() : StatusParcelasComBaixa);
    grdBaixas->setModel(FBaixas.get());
}

QVariant TFrameAcordosDivida::ValorAtual(const QString &campo) const
{
    TConjuntoDados &carnes = FObjetos->Pesquisa().QueryCarnes();
    int linha = grdAcordos->LinhaAtualOrigem();
    if (linha < 0 && carnes.Ativo() && carnes.Quantidade() > 0)
        linha = 0;
    if (linha < 0 || !carnes.Ativo() || linha >= carnes.Quantidade())
        return QVariant();
    carnes.IrPara(linha);
    return carnes.Valor(campo);
}

int TFrameAcordosDivida::ParcelaAtual() const
{
    const QVariant ref = ValorAtual(QStringLiteral("REFPARCELA"));
    return ref.isNull() ? 0 : ref.toInt();
}

QStringList TFrameAcordosDivida::Selecionadas() const { return FObjetos->ManutParcela().Referenciais; }

void TFrameAcordosDivida::Baixar()
{
    ValidarTransacao();
    const QStringList selecionadas = Selecionadas();
    if (selecionadas.isEmpty())
        throw EKoltErro(QStringLiteral("Selecione pelo menos um registro!"));
    TManutParcela &manut = FObjetos->ManutParcela();
    FAcaoAcordo = 1;
    manut.Referencial = ParcelaAtual();
    if (ValorAtual(QStringLiteral("STATUSPARCELA")).toInt() == 2) {
        if (!Dialogos().Pergunta(QStringLiteral("Atenção!!!"), QStringLiteral("Deseja reativar a(s) parcela(s) selecionada(s)?")))
            return;
        if (selecionadas.size() == 1) {
            manut.Referencial = selecionadas.first().toInt();
            if (manut.ReativarParcela())
                Informar(QStringLiteral("Alteração de status efetuada com sucesso"));
        } else {
            const int total = int(selecionadas.size());
            manut.LogGrupo.clear();
            if (manut.AlterarGrupo(2))
                Informar(MensagemGrupo(total, int(manut.LogGrupo.size()), false));
        }
        Cancelar();
        Recarregar();
        return;
    }
    for (const QString &ref : selecionadas) {
        manut.Referencial = ref.toInt();
        manut.VerificarParcela(1);
    }
    manut.Referencial = ParcelaAtual();
    QList<int> refs;
    for (const QString &ref : selecionadas)
        refs << ref.toInt();
    const QDate hoje = ServerNow().date();
    const double valor = refs.size() > 1 ? MenorValorParcelas(refs) : ValorInicialBaixa(refs.first(), hoje);
    FStatusBaixa = 1;
    lblValor->setText(refs.size() > 1 ? QStringLiteral("Valor Pago por Parcela") : QStringLiteral("Valor Pago"));
    edtValor->setText(TextoValor(valor));
    MostrarDataNoCampo(edtDataPagto, hoje);
    MostrarDataNoCampo(edtVencimento, ValorAtual(QStringLiteral("VENCIMENTO")).toDateTime().date());
    lblSituacao->setText(ValorAtual(QStringLiteral("V_Status_Parcela")).toString());
    Botoes();
    edtValor->setFocus();
}

void TFrameAcordosDivida::Editar()
{
    ValidarTransacao();
    const QStringList selecionadas = Selecionadas();
    if (selecionadas.isEmpty())
        throw EKoltErro(QStringLiteral("Selecione pelo menos um registro!"));
    TManutParcela &manut = FObjetos->ManutParcela();
    FAcaoAcordo = 0;
    for (const QString &ref : selecionadas) {
        manut.Referencial = ref.toInt();
        manut.VerificarParcela(0);
    }
    manut.Referencial = ParcelaAtual();
    edtValor->setText(TextoValor(ValorAtual(QStringLiteral("VALOR")).toDouble()));
    MostrarDataNoCampo(edtDataPagto, ValorAtual(QStringLiteral("DATA_PAGTO")).toDateTime().date());
    FDtVencInicial = ValorAtual(QStringLiteral("VENCIMENTO")).toDateTime().date();
    MostrarDataNoCampo(edtVencimento, FDtVencInicial);
    lblSituacao->setText(ValorAtual(QStringLiteral("V_Status_Parcela")).toString());
    FStatusBaixa = 2;
    Botoes();
}

void TFrameAcordosDivida::EscolhaMudou()
{
    const double pago = ValorAtual(QStringLiteral("VLR_PAGO")).toDouble();
    edtValor->setText(TextoValor(pago != 0 ? pago : ValorAtual(QStringLiteral("VALOR")).toDouble()));
    MostrarDataNoCampo(edtDataPagto, ServerNow().date());
    lblValor->setText(rbRestituicao->isChecked()    ? QStringLiteral("Valor Restituido")
                      : rbValorParcela->isChecked() ? QStringLiteral("Valor Parcela")
                                                    : QStringLiteral("Valor Pago"));
    edtValor->setReadOnly(!(rbRestituicao->isChecked() || rbValorParcela->isChecked()));
    edtDataPagto->setEnabled(rbDataPagto->isChecked());
}

void TFrameAcordosDivida::Salvar()
{
    if (FStatusBaixa == 0 || !ConfirmarDatasDigitadas(this))
        return;
    TManutParcela &manut = FObjetos->ManutParcela();
    const QStringList selecionadas = Selecionadas();
    const bool escolhido = rbRestituicao->isChecked() || rbAnular->isChecked() || rbCancelarPagto->isChecked()
                           || rbDataPagto->isChecked() || rbValorParcela->isChecked();
    const QDate vencimento = DataDoCampo(edtVencimento);
    const bool vencimentoMudou = FStatusBaixa == 2 && edtVencimento->isEnabled() && vencimento != FDtVencInicial;
    if (FStatusBaixa == 2 && !escolhido && !vencimentoMudou)
        throw EKoltErro(QStringLiteral("Escolha uma das Alterações no status da Parcela para continuar!"));

    if (vencimentoMudou) {
        const int carne = ValorAtual(QStringLiteral("REFCARNE")).toInt();
        const int numero = ValorAtual(QStringLiteral("PARCELA")).toInt();
        if (VencimentoAceito(carne, numero, FDtVencInicial, vencimento)) {
            const bool replicar = Dialogos().Pergunta(QStringLiteral("Editar Vencimentos"),
                                                      QStringLiteral("Deseja alterar o vencimento das outras parcelas?"));
            AlterarVencimentos(carne, numero, FDtVencInicial, vencimento, replicar, manut.AuditoriaForm);
            FDtVencInicial = QDate();
        } else if (!escolhido) {
            throw EKoltErro(QStringLiteral("A Data do Vencimento não pode ser menor ou igual ao da Parcela anterior e nem igual a "
                                           "Parcela selecionada!!!"));
        }
    }

    const double valor = RoundDec(ValorDigitado(edtValor->text()), 4);
    manut.DefinirValorPago(valor);
    manut.DefinirValorParcela(valor);
    manut.DefinirDataPagamento(DataDoCampo(edtDataPagto));
    manut.DefinirDataVencimento(vencimento);
    manut.Referencial = ParcelaAtual();
    const int total = int(selecionadas.size());
    if (total <= 1) {
        if (total == 1)
            manut.Referencial = selecionadas.first().toInt();
        bool feito = true;
        if (FStatusBaixa == 1)
            feito = manut.Baixar();
        else if (rbRestituicao->isChecked())
            feito = manut.RestituirPagamento();
        else if (rbAnular->isChecked())
            feito = manut.Anular();
        else if (rbCancelarPagto->isChecked())
            feito = manut.CancelarPagamento();
        else if (rbDataPagto->isChecked())
            feito = manut.AlterarDataPgto();
        else if (rbValorParcela->isChecked() && !manut.AlterarVlrParcela())
            throw EKoltErro(QStringLiteral("Não foi Possível Alterar o Valor da Parcela!"));
        if (feito)
            Informar(QStringLiteral("Alteração efetuada com sucesso"));
    } else if (FStatusBaixa == 1) {
        if (Dialogos().Pergunta(QStringLiteral("Atenção!!!"), QStringLiteral("Confirma a baixa de %1 parcelas?").arg(total))) {
            manut.LogGrupo.clear();
            if (manut.BaixarGrupo())
                Informar(MensagemGrupo(total, int(manut.LogGrupo.size()), true));
        }
    } else if (escolhido && !rbValorParcela->isChecked()) {
        const int tipo = rbRestituicao->isChecked() ? 3 : rbAnular->isChecked() ? 0 : rbCancelarPagto->isChecked() ? 1 : 4;
        manut.LogGrupo.clear();
        if (manut.AlterarGrupo(tipo))
            Informar(MensagemGrupo(total, int(manut.LogGrupo.size()), false));
    }
    Cancelar();
    Recarregar();
}

void TFrameAcordosDivida::Cancelar()
{
    FStatusBaixa = 0;
    FAcaoAcordo = -1;
    for (QRadioButton *escolha : {rbRestituicao, rbAnular, rbCancelarPagto, rbDataPagto, rbValorParcela}) {
        escolha->setAutoExclusive(false);
        escolha->setChecked(false);
        escolha->setAutoExclusive(true);
    }
    grdAcordos->clearSelection();
    FObjetos->ManutParcela().Referenciais.clear();
    Botoes();
}

void TFrameAcordosDivida::Botoes()
{
    const bool navegando = FStatusBaixa == 0;
    const TConjuntoDados &carnes = FObjetos->Pesquisa().QueryCarnes();
    const bool temParcelas = carnes.Ativo() && carnes.Quantidade() > 0;
    const int status = ValorAtual(QStringLiteral("STATUSPARCELA")).toInt();
    const int statusCarne = ValorAtual(QStringLiteral("STATUS")).toInt();
    btnBaixar->setText(status == 2 ? QStringLiteral("&Reativar") : QStringLiteral("&Baixar"));
    btnBaixar->setEnabled(navegando && temParcelas);
    btnEditar->setEnabled(navegando && temParcelas);
    btnEditar->setVisible(navegando);
    btnSalvar->setEnabled(!navegando);
    btnCancelar->setEnabled(!navegando);
    btnDetalhesBaixa->setEnabled(navegando && temParcelas);
    grdAcordos->setEnabled(navegando);
    pnlManutencao->setVisible(!navegando);
    const bool uma = Selecionadas().size() <= 1;
    edtValor->setReadOnly(FStatusBaixa != 1);
    edtDataPagto->setEnabled(FStatusBaixa == 1);
    edtVencimento->setVisible(uma);
    edtVencimento->setEnabled(FStatusBaixa == 2 && uma && (status == 0 || status == 1));
    const bool cancelado = statusCarne == 6;
    for (QRadioButton *escolha : {rbRestituicao, rbAnular, rbCancelarPagto, rbDataPagto, rbValorParcela})
        escolha->setVisible(FStatusBaixa == 2);
    rbRestituicao->setEnabled(status != 0 && !cancelado);
    rbDataPagto->setEnabled(status != 0 && !cancelado);
    rbAnular->setEnabled(status == 0 && !cancelado);
    rbCancelarPagto->setEnabled(status != 0);
    rbValorParcela->setEnabled(status == 0 && statusCarne >= 1 && statusCarne <= 4);
}
