/*
 * Modal dialog for one occurrence of an execution process, with static entry points that insert,
 * change or delete it. Incluir and Alterar load the motives, fill the fields and put into FGravar
 * the write that OK performs, so the rest of the dialog need not know which of the two is running.
 * The chosen motive drives the fields: its rules are looked up in FMotivos by the position in the
 * combo box. Confirmar runs FGravar and keeps the dialog open when that throws. Excluir only asks
 * a question and shows no form.
 */
#include "frmExecucaoOcorrencias.h"

#include "AcaoJanela.h"
#include "DespesasProcesso.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "FuncoesTexto.h"
#include "ImagensPadrao.h"
#include "Info.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace frmOcorrencias {

const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);

// A typed amount ("1.234,50" or "12.5"); nothing when empty or not a number.
std::optional<double> LerValor(const QString &texto)
{
    const QString limpo = texto.trimmed();
    if (limpo.isEmpty())
        return std::nullopt;
    bool ok = false;
    // The Brazilian reading goes first, so a dot before three digits is a thousands mark: "1.234"
    // gives 1234. Only text it rejects is tried with a decimal point.
    double valor = brasil.toDouble(limpo, &ok);
    if (!ok)
        valor = QLocale::c().toDouble(limpo, &ok);
    return ok ? std::optional<double>(valor) : std::nullopt;
}

// Loads the motives through ExecutarAcao; an empty optional tells the caller that the read failed
// and that no dialog should open.
std::optional<QList<TMotivoOcorrencia>> Motivos()
{
    QList<TMotivoOcorrencia> motivos;
    if (!ExecutarAcao(nullptr, [&] { motivos = MotivosOcorrenciaAtivos(); }, QString(), IDialogos::TIcone::Informacao))
        return std::nullopt;
    return motivos;
}

} // namespace frmOcorrencias

bool TfrmExecucaoOcorrencias::Incluir(int idExecucao, QWidget *pai)
{
    const auto motivos = frmOcorrencias::Motivos();
    if (!motivos)
        return false;
    TfrmExecucaoOcorrencias dialogo(*motivos, pai);
    dialogo.Novo();
    // The lambda runs at OK time, so Ocorrencia() reads what the fields hold then and not the
    // initial values. Capturing dialogo by reference is sound because the lambda is a member of
    // that same dialog and exec() returns before it goes out of scope.
    dialogo.FGravar = [&dialogo, idExecucao] { IncluirOcorrencia(idExecucao, dialogo.Ocorrencia(), Info.Codigo_Usuario); };
    return dialogo.exec() == QDialog::Accepted;
}

bool TfrmExecucaoOcorrencias::Alterar(int idTramitacao, QWidget *pai)
{
    const auto motivos = frmOcorrencias::Motivos();
    if (!motivos)
        return false;
    TfrmExecucaoOcorrencias dialogo(*motivos, pai);
    // Runs outside ExecutarAcao, so an exception from the read goes to the caller and the dialog
    // is not shown.
    dialogo.MostrarOcorrencia(LerOcorrencia(idTramitacao));
    dialogo.FGravar = [&dialogo, idTramitacao] { AlterarOcorrencia(idTramitacao, dialogo.Ocorrencia()); };
    return dialogo.exec() == QDialog::Accepted;
}

bool TfrmExecucaoOcorrencias::Excluir(int idTramitacao, QWidget *pai)
{
    Q_UNUSED(pai);
    if (!Dialogos().Pergunta(QStringLiteral("Atenção"), QStringLiteral("Deseja excluir a ocorrência selecionada?")))
        return false;
    // Not wrapped either: a refusal leaves as an exception, and true is returned only when the
    // deletion went through.
    ExcluirOcorrencia(idTramitacao);
    return true;
}

TfrmExecucaoOcorrencias::TfrmExecucaoOcorrencias(const QList<TMotivoOcorrencia> &motivos, QWidget *pai)
    : QDialog(pai), FMotivos(motivos)
{
    setObjectName(QStringLiteral("frmExecucaoOcorrencias"));
    setWindowTitle(QStringLiteral("Ocorrências do Processo de Execução"));
    setModal(true);
    Montar();
    // Added in the order of FMotivos, which makes the combo position an index into that list;
    // RegrasMotivoTramitacao and MostrarOcorrencia rely on it. Filling before the connect below
    // keeps the first item, which becomes current by itself, from running the rules.
    for (const TMotivoOcorrencia &motivo : FMotivos)
        cbMotivo->addItem(motivo.Descricao, motivo.Id);
    connect(cbMotivo, &QComboBox::currentIndexChanged, this, [this] { RegrasMotivoTramitacao(); });
    // textEdited fires for typing only, not for setText, so values put in by the motive rules do
    // not pass through ValorDigitado.
    connect(edValor, &QLineEdit::textEdited, this, [this](const QString &texto) { ValorDigitado(texto); });
    connect(btHoje, &QToolButton::clicked, this, [this] { edData->setDate(ServerNow().date()); });
    connect(btnOK, &QPushButton::clicked, this, [this] { Confirmar(); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Measured after the combo box is filled, so long motive texts count. The width is at least
    // 460: a hint of 400 becomes 460, one of 520 stays.
    setFixedSize(sizeHint().expandedTo(QSize(460, 0)));
}

void TfrmExecucaoOcorrencias::Montar()
{
    auto *formulario = new QFormLayout;
    auto *linhaData = new QHBoxLayout;
    edData = new QDateEdit(this);
    edData->setObjectName(QStringLiteral("edData"));
    edData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edData->setCalendarPopup(true);
    btHoje = new QToolButton(this);
    btHoje->setObjectName(QStringLiteral("btHoje"));
    btHoje->setText(QStringLiteral("Hoje"));
    linhaData->addWidget(edData);
    linhaData->addWidget(btHoje);
    linhaData->addStretch();
    cbMotivo = new QComboBox(this);
    cbMotivo->setObjectName(QStringLiteral("cbMotivo"));
    edValor = new QLineEdit(this);
    edValor->setObjectName(QStringLiteral("edValor"));
    edValor->setAlignment(Qt::AlignRight);
    edValor->setMaximumWidth(140);
    edComplemento = new QLineEdit(this);
    edComplemento->setObjectName(QStringLiteral("edComplemento"));
    edComplemento->setMaxLength(60);
    mmObservacao = new QPlainTextEdit(this);
    mmObservacao->setObjectName(QStringLiteral("mmObservacao"));
    mmObservacao->setFixedHeight(90);
    chkPorParte = new QCheckBox(QStringLiteral("Para cada parte do processo (somente eletrônico)"), this);
    chkPorParte->setObjectName(QStringLiteral("chkPorParte"));
    chkPorParte->hide();
    formulario->addRow(QStringLiteral("Data Lançamento:"), linhaData);
    formulario->addRow(QStringLiteral("Motivo:"), cbMotivo);
    formulario->addRow(QStringLiteral("Valor:"), edValor);
    formulario->addRow(QStringLiteral("Complemento:"), edComplemento);
    formulario->addRow(QStringLiteral("Observação:"), mmObservacao);

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    ImgBotao(btnOK, 42);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    ImgBotao(btnCancelar, 10);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(chkPorParte);
    botoes->addStretch();
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(formulario);
    layout->addLayout(botoes);
}

// A new occurrence: today by the server, the first motive, value 0, no
// texts.
void TfrmExecucaoOcorrencias::Novo()
{
    edData->setDate(ServerNow().date());
    cbMotivo->setCurrentIndex(0);
    edValor->setText(QStringLiteral("0"));
    edComplemento->clear();
    mmObservacao->clear();
    // Called directly because the first motive is usually current already and setCurrentIndex then
    // emits no signal. It must follow the "0" above, which it replaces for the known value types:
    // a quantity motive ends at 1.
    RegrasMotivoTramitacao();
    edData->setFocus();
}

void TfrmExecucaoOcorrencias::MostrarOcorrencia(const TOcorrenciaProcesso &ocorrencia)
{
    edData->setDate(ocorrencia.Data.isValid() ? ocorrencia.Data : ServerNow().date());
    // findData gives -1 for a motive that is not in the box, and qMax turns that into the first
    // entry.
    cbMotivo->setCurrentIndex(qMax(0, cbMotivo->findData(ocorrencia.Motivo)));
    // The rules must run before the stored data is shown, since they overwrite the value and clear
    // the disabled texts. The direct call covers the case where the index did not change.
    RegrasMotivoTramitacao();
    const int posicao = cbMotivo->currentIndex();
    const QChar tipo = posicao >= 0 ? FMotivos.at(posicao).TipoValor : QChar();
    // A quantity is shown with only the digits it needs: 2 gives "2" and 2.5 gives "2,5", both of
    // which LerValor reads back. For 'S' and 'A' the box stays empty; other types show the stored
    // value, even where the motive now proposes another.
    if (tipo == QLatin1Char('Q'))
        edValor->setText(frmOcorrencias::brasil.toString(ocorrencia.Valor, 'g', 15));
    else if (tipo != QLatin1Char('S') && tipo != QLatin1Char('A'))
        edValor->setText(ValorEmTexto(ocorrencia.Valor));
    if (edComplemento->isEnabled())
        edComplemento->setText(ocorrencia.Complemento);
    if (mmObservacao->isEnabled())
        mmObservacao->setPlainText(ocorrencia.Observacao);
}

void TfrmExecucaoOcorrencias::RegrasMotivoTramitacao()
{
    const int posicao = cbMotivo->currentIndex();
    // Position -1 means an empty box; there is no motive to apply, and the fields stay as they
    // are.
    if (posicao < 0 || posicao >= FMotivos.size())
        return;
    const TMotivoOcorrencia &motivo = FMotivos.at(posicao);
    // A field the motive does not allow is emptied as well as disabled, so text typed under an
    // earlier motive does not linger.
    edComplemento->setEnabled(motivo.Complemento);
    if (!motivo.Complemento)
        edComplemento->clear();
    mmObservacao->setEnabled(motivo.Observacao);
    if (!motivo.Observacao)
        mmObservacao->clear();
    const QString moeda = ValorEmTexto(motivo.Valor);
    // Both the text and the enabled state are set in each known case, because the box still
    // carries what the previous motive left. Changing from a fixed motive to a variable one must
    // unlock it again. An unlisted type leaves the box untouched.
    switch (motivo.TipoValor.unicode()) {
    case 'S':
    case 'A':
        edValor->setEnabled(false);
        edValor->clear();
        break;
    case 'V':
        edValor->setEnabled(true);
        edValor->setText(moeda);
        break;
    case 'F':
        edValor->setEnabled(false);
        edValor->setText(moeda);
        break;
    case 'Q':
        edValor->setEnabled(true);
        edValor->setText(QStringLiteral("1"));
        break;
    default:
        break;
    }
}

// A value below 0 is put back to 0 with a warning.
void TfrmExecucaoOcorrencias::ValorDigitado(const QString &texto)
{
    const auto valor = frmOcorrencias::LerValor(texto);
    // Unfinished input passes: a lone "-" is not a number yet, while "-5" brings the warning and
    // goes back to 0.
    if (!valor || *valor >= 0)
        return;
    Dialogos().Mensagem(QStringLiteral("Atenção..."), QStringLiteral("Valor não pode ser negativo"), IDialogos::TIcone::Aviso);
    edValor->setText(QStringLiteral("0"));
    edValor->setFocus();
}

TOcorrenciaProcesso TfrmExecucaoOcorrencias::Ocorrencia() const
{
    TOcorrenciaProcesso ocorrencia;
    ocorrencia.Motivo = cbMotivo->currentData().toInt();
    ocorrencia.Data = edData->date();
    // An empty or unreadable box counts as 0, which is also what the motives with an emptied value
    // box yield.
    ocorrencia.Valor = frmOcorrencias::LerValor(edValor->text()).value_or(0);
    ocorrencia.Complemento = edComplemento->isEnabled() ? edComplemento->text().trimmed() : QString();
    ocorrencia.Observacao = mmObservacao->isEnabled() ? mmObservacao->toPlainText() : QString();
    return ocorrencia;
}

// OK writes the row; a refusal shows its message and keeps the dialog.
void TfrmExecucaoOcorrencias::Confirmar()
{
    // Set only after FGravar has returned, so a write that throws leaves it false and the typed
    // data stays on screen. With no FGravar set, OK simply accepts.
    bool gravado = false;
    ExecutarAcao(this, [this, &gravado] {
        if (FGravar)
            FGravar();
        gravado = true;
    });
    if (gravado)
        accept();
}

#include "moc_frmExecucaoOcorrencias.cpp"
