/*
 * Shows the occurrences of one process in a grid and lets the user change them through
 * TfrmExecucaoOcorrencias. FrameOn stores the process and the two permissions, then Reabrir runs
 * the query with the process id as its parameter. Each move of the current row, and each model
 * reset, goes through LinhaMudou, which refreshes the observation box and the buttons. After a
 * successful change the list is read again from the database instead of being patched in place.
 * Payment is checked twice: by Botoes when enabling the buttons, and by ExigirNadaPago when the
 * action runs.
 */
#include "FrameTramitacoes.h"

#include "AcaoJanela.h"
#include "Acessos.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "DespesasProcesso.h"
#include "Excecoes.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "OcorrenciasProcesso.h"
#include "SincronizaGrade.h"
#include "frmExecucaoOcorrencias.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace frameTramitacoes {

// Kept in the same order as the letters "SVFQA" in TextoTipo, since a letter's position there is
// the index here. A new kind needs an entry at the same place in both.
const QStringList textosTipos = {QStringLiteral("Sem Valor"), QStringLiteral("Variável"), QStringLiteral("Fixo"),
                                 QStringLiteral("Quantitativo"), QStringLiteral("Atual")};

// Turns the stored letter into its caption: "F" is found at position 2 and gives "Fixo", while "X"
// gives an empty text. The length test comes first because indexOf would find an empty string at 0
// and show "Sem Valor" for a missing value.
QString TextoTipo(const QVariant &valor)
{
    const QString letra = valor.toString().trimmed();
    const int posicao = letra.size() == 1 ? int(QStringLiteral("SVFQA").indexOf(letra)) : -1;
    return posicao < 0 ? QString() : textosTipos.at(posicao);
}

// The first character of the trimmed value, or a null QChar when there is none, which spares at(0)
// an empty string.
QChar Letra(const QVariant &valor)
{
    const QString letra = valor.toString().trimmed();
    return letra.isEmpty() ? QChar() : letra.at(0);
}

// Declares the columns the grid shows and the fields the frame needs for its own logic. The names
// have to match the columns of SQLTramitacoesProcesso, apart from VALOR_TEXTO, which is worked out
// per row.
void DeclararCampos(TConjuntoDados &dados)
{
    dados.AdicionarCampo(NovoCampo(QStringLiteral("ID_TRAMITACAO"), QMetaType::Int, QStringLiteral("Referencial"), false));
    TCampo data = NovoCampo(QStringLiteral("DT_LANCAMENTO"), QMetaType::QDateTime, QStringLiteral("Data lançamento"), true, 0, 12);
    data.FormatoExibicao = QStringLiteral("dd/MM/yyyy");
    dados.AdicionarCampo(data);
    dados.AdicionarCampo(NovoCampo(QStringLiteral("DESCRICAO"), QMetaType::QString, QStringLiteral("Motivo"), true, 60, 30));
    TCampo tipo = NovoCampo(QStringLiteral("POSSUI_VALOR"), QMetaType::QString, QStringLiteral("Tipo Valor"), true, 1, 12);
    tipo.TextoExibicao = TextoTipo;
    dados.AdicionarCampo(tipo);
    TCampo texto = NovoCampo(QStringLiteral("VALOR_TEXTO"), QMetaType::QString, QStringLiteral("Valor"), true, 40, 16);
    texto.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
    // Calculated from the row's kind letter, its own value and its motive's value; the three are
    // passed on together and TextoValorOcorrencia builds the text from them.
    texto.Calculo = [](const TConjuntoDados &linha) {
        return QVariant(TextoValorOcorrencia(Letra(linha.Valor(QStringLiteral("POSSUI_VALOR"))),
                                             linha.Valor(QStringLiteral("VALOR")).toDouble(),
                                             linha.Valor(QStringLiteral("VALOR_MOTIVO")).toDouble()));
    };
    dados.AdicionarCampo(texto);
    TCampo pago = NovoCampo(QStringLiteral("VALOR_PAGO"), QMetaType::Double, QStringLiteral("Valor Pago"), true, 0, 12);
    pago.FormatoExibicao = QStringLiteral(",0.00");
    pago.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
    dados.AdicionarCampo(pago);
    dados.AdicionarCampo(NovoCampo(QStringLiteral("COMPLEMENTO"), QMetaType::QString, QStringLiteral("Complemento"), true, 60, 24));
    TCampo quitado = NovoCampo(QStringLiteral("PAGO"), QMetaType::QString, QStringLiteral("Pago"), true, 1, 6);
    // Anything but "S" reads as "Não", a null or empty value included.
    quitado.TextoExibicao = [](const QVariant &valor) {
        return valor.toString().trimmed() == QLatin1String("S") ? QStringLiteral("Sim") : QStringLiteral("Não");
    };
    dados.AdicionarCampo(quitado);
    // These carry their field names as labels. VALOR and VALOR_MOTIVO feed the calculated column
    // above, and FRACAO_PAGA decides in ExigirNadaPago whether a row may change.
    for (const char *nome : {"VALOR", "VALOR_MOTIVO", "VALOR_DESPESA", "FRACAO_PAGA"})
        dados.AdicionarCampo(NovoCampo(QString::fromLatin1(nome), QMetaType::Double, QString::fromLatin1(nome), false));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("OBS"), QMetaType::QString, QStringLiteral("Observação"), false));
}

QPushButton *Botao(QWidget *pai, const char *nome, const QString &texto, int figura)
{
    auto *botao = new QPushButton(texto, pai);
    botao->setObjectName(QString::fromLatin1(nome));
    ImgBotao(botao, figura);
    return botao;
}

} // namespace frameTramitacoes

// The dataset is given its query, key and fields before Montar, which hands it to the grid as its
// model. Botoes comes last, since it needs the buttons to exist; with no process shown yet it
// disables the three change buttons.
TFrameTramitacoes::TFrameTramitacoes(QWidget *pai)
    : QWidget(pai)
{
    setObjectName(QStringLiteral("FrameTramitacoes"));
    quTramitacoes = new TConjuntoDados(QStringLiteral("quTramitacoes"), this);
    quTramitacoes->DefinirSQL(SQLTramitacoesProcesso());
    quTramitacoes->DefinirCamposChave(QStringLiteral("ID_TRAMITACAO"));
    frameTramitacoes::DeclararCampos(*quTramitacoes);
    Montar();
    Botoes();
}

void TFrameTramitacoes::Montar()
{
    using frameTramitacoes::Botao;
    grdTramitacoes = new TGradeKolt(this);
    grdTramitacoes->setObjectName(QStringLiteral("grdTramitacoes"));
    grdTramitacoes->setModel(quTramitacoes);
    grdTramitacoes->DefinirResumos({{QStringLiteral("VALOR_PAGO"), TTipoResumo::Soma, QStringLiteral("R$ ,0.00")}});
    SincronizarGradeConjunto(grdTramitacoes, quTramitacoes);
    mmObservacao = new QPlainTextEdit(this);
    mmObservacao->setObjectName(QStringLiteral("mmObservacao"));
    mmObservacao->setReadOnly(true);
    mmObservacao->setFixedHeight(60);

    btnNovo = Botao(this, "btnNovo", QStringLiteral("&Novo"), 1);
    btnEditar = Botao(this, "btnEditar", QStringLiteral("&Editar"), 20);
    btnExcluir = Botao(this, "btnExcluir", QStringLiteral("E&xcluir"), 22);
    btnImprimir = Botao(this, "btnImprimir", QStringLiteral("I&mprimir"), 32);
    btnFechar = Botao(this, "btnFechar", QStringLiteral("&Fechar"), 24);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    for (QPushButton *botao : {btnNovo, btnEditar, btnExcluir, btnImprimir, btnFechar})
        botoes->addWidget(botao);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grdTramitacoes, 1);
    layout->addWidget(new QLabel(QStringLiteral("Observação:"), this));
    layout->addWidget(mmObservacao);
    layout->addLayout(botoes);

    // These handlers drop the answer of the actions, since the frame has already reloaded itself.
    // A window that needs to know of a change can disconnect them and call the public actions
    // instead.
    connect(btnNovo, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { btnNovoClick(); }); });
    connect(btnEditar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { btnEditarClick(); }); });
    connect(btnExcluir, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { btnExcluirClick(); }); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { btnImprimirClick(); }); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { btnFecharClick(); });
    // Moving between rows and reloading the data arrive as different signals, so both are needed:
    // after a reset the former row may be gone, and the observation and buttons must not keep
    // describing it.
    connect(quTramitacoes, &TConjuntoDados::RegistroMudou, this, [this] { LinhaMudou(); });
    connect(quTramitacoes, &QAbstractItemModel::modelReset, this, [this] { LinhaMudou(); });
}

// The permissions and the process id are stored before Reabrir, which uses the id as its query
// parameter and ends in Botoes, where the permissions are read.
void TFrameTramitacoes::FrameOn(int AReferencial, bool AGerencia, bool ABotoes)
{
    Gerencia = AGerencia && Acessos().Conferir(QStringLiteral("KOLT_GERE_PXOCO"));
    xBotoes = ABotoes;
    Referencial = AReferencial;
    FProcesso = IdentificacaoProcesso(Referencial).Numero;
    Reabrir();
}

// Closes the query before giving it the parameter, then opens it again. The closing call to Botoes
// sets the buttons for the new result even when it is empty.
void TFrameTramitacoes::Reabrir()
{
    quTramitacoes->Fechar();
    quTramitacoes->DefinirParametro(QStringLiteral("EXECUCAO"), Referencial);
    quTramitacoes->Abrir();
    Botoes();
}

// Guards each read of the current row: the dataset must be open, hold rows and be positioned on
// one of them.
bool TFrameTramitacoes::TemLinha() const
{
    return quTramitacoes->Ativo() && quTramitacoes->Quantidade() > 0 && quTramitacoes->Linha() >= 0;
}

// Adding needs just the two permissions. Editing and deleting also need a current row that is not
// marked as paid.
void TFrameTramitacoes::Botoes()
{
    const bool muda = Gerencia && xBotoes;
    btnNovo->setEnabled(muda);
    const bool quitada = TemLinha() && quTramitacoes->Valor(QStringLiteral("PAGO")).toString().trimmed() == QLatin1String("S");
    btnEditar->setEnabled(muda && TemLinha() && !quitada);
    btnExcluir->setEnabled(muda && TemLinha() && !quitada);
}

void TFrameTramitacoes::LinhaMudou()
{
    mmObservacao->setPlainText(TemLinha() ? quTramitacoes->Valor(QStringLiteral("OBS")).toString() : QString());
    Botoes();
}

// Stricter than Botoes, which looks at the PAGO mark alone. A row with PAGO "N" and FRACAO_PAGA
// 0.4 leaves the buttons enabled, and the refusal comes here, on the click. The caller must have
// checked TemLinha first.
void TFrameTramitacoes::ExigirNadaPago(const QString &mensagem) const
{
    if (quTramitacoes->Valor(QStringLiteral("FRACAO_PAGA")).toDouble() > 0)
        throw ERecusa(QStringLiteral("Editar Tramitação"), mensagem);
}

bool TFrameTramitacoes::btnNovoClick()
{
    if (!TfrmExecucaoOcorrencias::Incluir(Referencial, this))
        return false;
    Reabrir();
    return true;
}

bool TFrameTramitacoes::btnEditarClick()
{
    if (!TemLinha())
        return false;
    ExigirNadaPago(QStringLiteral("Não é possível editar tramitações com valor pago!"));
    // The id is read before Reabrir, which closes the dataset and loses the current row;
    // afterwards it serves to return to the edited occurrence.
    const int tramitacao = quTramitacoes->Valor(QStringLiteral("ID_TRAMITACAO")).toInt();
    if (!TfrmExecucaoOcorrencias::Alterar(tramitacao, this))
        return false;
    Reabrir();
    quTramitacoes->Localizar(QStringLiteral("ID_TRAMITACAO"), tramitacao);
    return true;
}

bool TFrameTramitacoes::btnExcluirClick()
{
    if (!TemLinha())
        return false;
    ExigirNadaPago(QStringLiteral("Não é possível excluir tramitações com valor pago!"));
    // A false answer from Excluir means nothing was deleted, so the list is not reloaded and the
    // caller is told that nothing changed.
    if (!TfrmExecucaoOcorrencias::Excluir(quTramitacoes->Valor(QStringLiteral("ID_TRAMITACAO")).toInt(), this))
        return false;
    Reabrir();
    return true;
}

void TFrameTramitacoes::btnImprimirClick()
{
    PrintCxGrid(*grdTramitacoes, QStringLiteral("Ocorrências do processo de Execução Fiscal ") + FProcesso, QString(), true,
                30000, 1);
}

// Closes the window that holds the frame, however deep it sits.
void TFrameTramitacoes::btnFecharClick()
{
    // window() returns the frame itself when it has no parent window, and in that case nothing is
    // closed.
    if (QWidget *janela = window(); janela && janela != this)
        janela->close();
}

#include "moc_FrameTramitacoes.cpp"
