/*
 * Opens, closes, refreshes, copies and walks data sets on behalf of windows and other callers.
 * Opening or closing a window's sets works through its child objects by tag and collects messages
 * in a list handed back to the caller, so one failure does not stop the rest. Row copies go by
 * field position, after a check that the target has enough fields. Errors in the copying and
 * walking functions reach the caller after the row or progress display has been cleaned up.
 */
#include "FuncoesDataSet.h"

#include "ControleProgresso.h"
#include "Dialogos.h"
#include "Excecoes.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTime>

namespace {

// Opens one data set of a window on the connection; notes the time when
// asked, notes a failure. False when it failed.
bool fds_AbrirDaJanela(TConjuntoDados &conjunto, const QString &banco, const QString &mostrarTempo,
                       QList<TAvisoTabela> &avisos)
{
    // The connection is set before the clock starts, so the time noted covers Abrir alone. Only
    // EKoltErro becomes a notice; any other exception ends the caller's loop.
    conjunto.DefinirConexao(banco);
    QElapsedTimer relogio;
    relogio.start();
    try {
        conjunto.Abrir();
    } catch (const EKoltErro &erro) {
        avisos.append({QStringLiteral("Erro !!!"),
                       QStringLiteral("Não foi possivel ativar a tabela [") + conjunto.objectName()
                           + QStringLiteral("].") + QStringLiteral("\n\r") + QStringLiteral("Mensagem: ")
                           + erro.Mensagem(),
                       IDialogos::TIcone::Erro});
        return false;
    }
    if (mostrarTempo == QLatin1String("S")) {
        // Whole seconds only: 2500 ms is shown as "00:00:02", and anything under a second as
        // "00:00:00".
        const QString tempo = QTime(0, 0).addMSecs(static_cast<int>(relogio.elapsed())).toString(QStringLiteral("hh:mm:ss"));
        avisos.append({QString(),
                       QStringLiteral("Tempo de Abertura da Tabela [") + conjunto.objectName() + QStringLiteral("] :")
                           + tempo,
                       IDialogos::TIcone::Informacao});
    }
    return true;
}

// Copies the current row of origem into the current row of destino, field i
// into field i.
void fds_CopiarPorPosicao(const TConjuntoDados &origem, TConjuntoDados &destino)
{
    // Names and types are not compared, so both sets need the same field order. Fields of destino
    // beyond those of origem are not touched.
    for (int i = 0; i < origem.Campos().size(); ++i)
        destino.DefinirValor(i, origem.Valor(i));
}

// Appends the current row of origem to destino; a refused row is dropped.
void fds_AdicionarCopia(const TConjuntoDados &origem, TConjuntoDados &destino)
{
    destino.Adicionar();
    try {
        fds_CopiarPorPosicao(origem, destino);
        destino.Gravar();
    } catch (...) {
        // Cancels the half-filled row so that destino is not left inserting, then passes the error
        // on; the row is dropped but the failure is not hidden.
        destino.Cancelar();
        throw;
    }
}

// Checked before any row is appended: 5 fields into 3 throws, 3 into 5 is accepted.
void fds_ExigirCamposParaCopia(const TConjuntoDados &origem, const TConjuntoDados &destino)
{
    if (destino.Campos().size() < origem.Campos().size())
        throw EErroFaixa(QStringLiteral("%1 tem %2 campo(s) e %3 só %4: os registros não podem ser copiados.")
                             .arg(origem.objectName())
                             .arg(origem.Campos().size())
                             .arg(destino.objectName())
                             .arg(destino.Campos().size()));
}

} // namespace

// The current row is not kept; use RefreshDataSetBookmark or Atualizar_Dados for that. If Abrir
// throws, the error reaches the caller with the old rows already closed.
void RefreshDataSet(TConjuntoDados &DataSet)
{
    DataSet.Fechar();
    DataSet.Abrir();
}

void RefreshDataSetBookmark(TConjuntoDados &DataSet)
{
    const TControlesDesabilitados desabilitados(DataSet);
    // The bookmark must be taken before Fechar. After reopening, its row may no longer exist, so
    // it is tested first; when invalid, the position stays where Abrir left it.
    const TMarcador marcador = DataSet.Marcador();
    DataSet.Fechar();
    DataSet.Abrir();
    if (DataSet.MarcadorValido(marcador))
        DataSet.IrParaMarcador(marcador);
}

void Atualizar_Dados(TConjuntoDados &Tabela, const QString &Campo, const QVariant &Chave)
{
    const TControlesDesabilitados desabilitados(Tabela);
    Tabela.Fechar();
    Tabela.Abrir();
    // Finds the row again by key value instead of bookmark. The result of Localizar is ignored, so
    // a key that no longer exists is not reported.
    Tabela.Localizar(Campo, Chave);
}

bool LigarTabelas(QObject *Formulario, const QString &Banco, int vTag, const QString &MostrarTempo,
                  QList<TAvisoTabela> &Avisos)
{
    bool resultado = true;
    // Sets with a master are put aside and opened in a second pass, because their rows depend on
    // the master's current row. They are tried even when a master failed, and the result is false
    // if at least one set failed.
    QList<TConjuntoDados *> detalhes;
    for (TConjuntoDados *conjunto : Formulario->findChildren<TConjuntoDados *>()) {
        // In-memory data sets have nothing to run.
        if (conjunto->SQL().isEmpty() || conjunto->Ativo() || conjunto->Tag() != vTag)
            continue;
        if (conjunto->Mestre()) {
            detalhes.append(conjunto);
            continue;
        }
        if (!fds_AbrirDaJanela(*conjunto, Banco, MostrarTempo, Avisos))
            resultado = false;
    }
    for (TConjuntoDados *conjunto : detalhes) {
        if (!fds_AbrirDaJanela(*conjunto, Banco, MostrarTempo, Avisos))
            resultado = false;
    }
    return resultado;
}

// Climbs the chain of masters first and opens on the way back, so for client, order and item the
// client opens first. A set being edited ends the climb: neither it nor its masters are reopened,
// which would disturb the pending row.
void LigarTabelasDependentes(TConjuntoDados *Tabela)
{
    if (!Tabela || inEdit(*Tabela))
        return;
    if (Tabela->Mestre())
        LigarTabelasDependentes(Tabela->Mestre());
    Tabela->Abrir();
}

bool DesligarTabelas(QObject *Formulario, const QString & /*Banco*/, int vTag, QList<TAvisoTabela> &Avisos)
{
    bool resultado = true;
    for (TConjuntoDados *conjunto : Formulario->findChildren<TConjuntoDados *>()) {
        if (!conjunto->Ativo() || conjunto->Tag() != vTag)
            continue;
        // A failure is noted without the error's own text, and the remaining sets are still
        // closed.
        try {
            conjunto->Fechar();
        } catch (const EKoltErro &) {
            Avisos.append({QStringLiteral("Erro !!!"),
                           QStringLiteral("Não foi possivel desativar a tabela [") + conjunto->objectName()
                               + QStringLiteral("]."),
                           IDialogos::TIcone::Erro});
            resultado = false;
        }
    }
    return resultado;
}

// A row being inserted counts as well as one being changed; both hold values not yet saved.
bool inEdit(const TConjuntoDados &DataSet)
{
    return DataSet.Estado() == TEstadoDados::Edicao || DataSet.Estado() == TEstadoDados::Insercao;
}

bool inState(const TConjuntoDados &DataSet, TEstadoDados State)
{
    return DataSet.Estado() == State;
}

void CreateOrEmptyClient(TConjuntoDados &AClientDataSet)
{
    if (AClientDataSet.Ativo())
        AClientDataSet.Esvaziar();
    else
        AClientDataSet.CriarDados();
}

// Rows are added to those Destino already has. Origem ends past its last row, or on the failing
// row after an error, in which case the rows copied before it stay in Destino.
void CopiarDados(TConjuntoDados &Origem, TConjuntoDados &Destino)
{
    fds_ExigirCamposParaCopia(Origem, Destino);
    Origem.Primeiro();
    while (!Origem.Fim()) {
        fds_AdicionarCopia(Origem, Destino);
        Origem.Proximo();
    }
}

void CopiarRegistro(TConjuntoDados &AOrigem, TConjuntoDados &ADestino)
{
    // An empty or closed source has no row to copy: appending one would
    // make up a row of nulls.
    if (AOrigem.Linha() < 0)
        return;
    // Comes after the empty test, so a source without a row never raises the field-count error.
    fds_ExigirCamposParaCopia(AOrigem, ADestino);
    fds_AdicionarCopia(AOrigem, ADestino);
}

// Copies field definitions, not rows. A field whose name already exists keeps its own definition
// and place: a target holding C that receives A, B, C ends up as C, A, B, which no longer suits
// the copies by position. Clearing first keeps the source's order.
void CopiarCampos(const TConjuntoDados &AOrigem, TConjuntoDados &ADestino, bool ALimparCampos)
{
    if (ALimparCampos)
        ADestino.RemoverCampos();
    for (const TCampo &campo : AOrigem.Campos()) {
        if (ADestino.IndiceCampo(campo.Nome) < 0)
            ADestino.AdicionarCampo(campo);
    }
}

// Calls AProcedure once per row, with the set standing on that row; the procedure must not advance
// the set itself, or rows would be skipped. Returning false does not stop the walk, it only leaves
// the progress bar where it is. A stop request is seen between rows and ends the walk normally,
// without an error.
void DefaultWhile(TConjuntoDados &ADataSet, const QVariant &AProcParam, IControleProgresso *AProgressBar,
                  const std::function<bool(const QVariant &)> &AProcedure, const QString &AProgressText,
                  int AOverMax, bool AProgressTime)
{
    const TControlesDesabilitados desabilitados(ADataSet);
    try {
        ADataSet.Primeiro();
        // An AOverMax of 0 means the number of rows; a caller whose procedure returns true for
        // fewer rows can pass its own total.
        if (AProgressBar)
            AProgressBar->InitProgress(AOverMax == 0 ? ADataSet.Quantidade() : AOverMax, AProgressText, AProgressTime);
        while (!ADataSet.Fim() && !(AProgressBar && AProgressBar->ParadaSolicitada())) {
            if (AProcedure(AProcParam) && AProgressBar)
                AProgressBar->UpdateProgress();
            ADataSet.Proximo();
        }
    } catch (...) {
        // Also reached when the first Primeiro throws, so EndProgress can be called without
        // InitProgress having run.
        if (AProgressBar)
            AProgressBar->EndProgress();
        // A row the procedure left in edit is not saved by the way back:
        // the first error is the one the caller sees.
        if (ADataSet.Ativo() && !inEdit(ADataSet))
            ADataSet.Primeiro();
        throw;
    }
    if (AProgressBar)
        AProgressBar->EndProgress();
    // After a full or stopped walk the set stands on its first row, not on the row it had before
    // the call.
    ADataSet.Primeiro();
}

// The caller owns the set. No connection is chosen here, so it runs on the one a new
// TConjuntoDados starts with; if Abrir throws, the set is freed and the error passes on.
std::unique_ptr<TConjuntoDados> AutoDataSet(const QString &ASQL)
{
    auto dados = std::make_unique<TConjuntoDados>();
    dados->DefinirSQL(ASQL);
    dados->Abrir();
    return dados;
}
