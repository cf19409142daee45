/*
 * Asks the clerk for a process and records it as an occurrence with its audit line. Both
 * PegarProcesso forms go through processo_Mostrar, which gets the dialog from the factory.
 * GravaProc and the GravarProcesso that takes a TInfoOcorrencia do the writing through
 * TOcorrencia::Incluir, filling in a missing type and the kind of origin. The GravarProcesso that
 * takes a parameter name joins both halves: it reads the parameter, asks, and writes inside its
 * own transaction.
 */
#include "ProcessoOcorrencia.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "DocumentosOcorrencia.h"
#include "Excecoes.h"
#include "ExecucaoLote.h"
#include "Fabricas.h"
#include "Info.h"
#include "Ocorrencia.h"
#include "OrigensOcorrencia.h"
#include "Parametros.h"

namespace {

TRespostaProcesso processo_Mostrar(const TPedidoProcesso &pedido)
{
    // Without a registered dialog there is nobody to ask, so the action stops with an error
    // instead of going on as if a process had been given.
    if (!TFabrica<IJanelaProcesso>::Registrada())
        throw EKoltErro(QStringLiteral("A janela de processo não está disponível."));
    return TFabrica<IJanelaProcesso>::Criar()->Mostrar(pedido);
}

void processo_Auditar(const QString &palavra, int refOrigem)
{
    TAuditoria auditor;
    auditor.Auditar(QStringLiteral("Incluiu processo. Módulo: ") + Info.Modulo + QStringLiteral(" - Ref. ") + palavra
                    + QStringLiteral(": ") + QString::number(refOrigem));
}

} // namespace

// MIN over no rows gives NULL, which toInt turns into 0, the value callers read as no type. The
// code is part of the batch key, so two motives in one batch do not share a type.
int RetornaTPOcorrencia(int Codsis)
{
    // A batch that records a process on every item reads the type once,
    // also when the code has none.
    return LidoNoLote(QStringLiteral("ZEQ_TP_OCORRENCIA:%1").arg(Codsis), [Codsis] {
               TConsulta c(AliasPadrao);
               c.Preparar(QStringLiteral("SELECT MIN(ID_TP_OCORRENCIA) FROM ZEQ_TP_OCORRENCIA WHERE CODSIS = :CODSIS"));
               c.Vincular(QStringLiteral("CODSIS"), Codsis);
               return QVariant(c.ValorUnico().toInt());
           }).toInt();
}

TInfoOcorrencia ProcessoComTipo(const TInfoOcorrencia &processo, int motivo)
{
    TInfoOcorrencia comTipo = processo;
    // Only 0 counts as missing. A type the clerk chose is kept even when it differs from the one
    // the motive would give.
    if (comTipo.TipoOcorrencia == 0)
        comTipo.TipoOcorrencia = RetornaTPOcorrencia(motivo);
    return comTipo;
}

TInfoOcorrencia PegarProcesso(bool AObrigatorio, int Assunto, const QString &AHist, TAnexosOcorrencia *AAnexos)
{
    const TRespostaProcesso resposta = processo_Mostrar({AObrigatorio, Assunto, AHist, AAnexos != nullptr});
    TInfoOcorrencia info;
    // Cancelar is never a confirmation, optional process or not: the
    // action it was asked for ends with nothing written. An optional
    // process is confirmed by OK with its fields left empty.
    info.Confirmado = resposta.Aceito;
    info.CodSis = Assunto;
    info.Processo = resposta.Numero + u'/' + resposta.Ano;
    info.Data = resposta.Data;
    info.Historico = resposta.Historico;
    info.TipoOcorrencia = resposta.TipoOcorrencia;
    // The list can have a current row while the box shows no text. Row 7 with an empty box
    // therefore gives 0, no occurrence chosen.
    info.IdOcorrencia = resposta.OcorrenciaComTexto && resposta.IdOcorrencia > 0 ? resposta.IdOcorrencia : 0;
    if (AAnexos != nullptr && info.Confirmado)
        *AAnexos = resposta.Anexos;
    return info;
}

bool PegarProcesso(int &AIdTpOcorrencia, int &AIdOcorrencia, QString &AProcesso, QDateTime &AData, QString &AHist,
                   bool AObrigatorio, int ACodSis, TAnexosOcorrencia *AAnexos)
{
    const TRespostaProcesso resposta = processo_Mostrar({AObrigatorio, ACodSis, AHist, AAnexos != nullptr});
    // Cancelar ends the caller's action, optional process or not.
    const bool aceito = resposta.Aceito;
    // The output arguments are overwritten even when the dialog was cancelled, AHist included, so
    // the caller must test the result before using them.
    AIdTpOcorrencia = resposta.TipoOcorrencia;
    AIdOcorrencia = resposta.IdOcorrencia > 0 ? resposta.IdOcorrencia : 0;
    AProcesso = resposta.Numero + u'/' + resposta.Ano;
    AData = resposta.Data;
    AHist = resposta.Historico;
    if (AAnexos != nullptr && aceito && AIdOcorrencia > 0)
        *AAnexos = resposta.Anexos;
    return aceito;
}

bool GravaProc(const QString &AModulo, int ARefOrigem, int AMotivo, const QString &AProc, const QDateTime &AData,
               const QString &AHist, bool AAssunto, int AIdTpOcorrencia, int AIdOcorrencia, bool VerificaProcesso,
               const TAnexosOcorrencia *AAnexos)
{
    const TOrigemOcorrencia origem = OrigemOcorrencia(AMotivo, TLeituraOrigem::GravaProc, AModulo);
    // The type is looked up only when the caller passes 0, which spares a query when the clerk
    // already chose one.
    const int tipo = AIdTpOcorrencia != 0 ? AIdTpOcorrencia : RetornaTPOcorrencia(AMotivo);
    TOcorrencia ocorrencia;
    ocorrencia.Assunto = AAssunto;
    // The leading 0 names no earlier row, so the new occurrence starts its own correction chain.
    if (!ocorrencia.Incluir(0, ARefOrigem, AMotivo, tipo, AIdOcorrencia, AProc, AData, AHist, origem.Tipo,
                            VerificaProcesso))
        return false;
    processo_Auditar(origem.Palavra, ARefOrigem);
    // Here each file is tied straight to the new row's key, unlike TOcorrenciaLoop, which stores
    // files with key 0 and links them.
    if (AAnexos != nullptr && ocorrencia.Referencial > 0) {
        // A file that cannot be stored fails the caller's action: the
        // occurrence is never kept without the attachments the clerk gave.
        for (const TAnexoOcorrencia &anexo : *AAnexos)
            qrySalvarDocumento(anexo.DsDocumento, LerArquivoAnexo(anexo.Diretorio), Info.Modulo,
                               QStringLiteral("UVE_OCORRENCIAS"), ocorrencia.Referencial, anexo.Extensao);
    }
    return true;
}

int GravarProcesso(const QString &, int ARefOrigem, const TInfoOcorrencia &AInfoOcorrencia, const QString &ATipo,
                   bool VerificarProcesso)
{
    // A kind given by the caller is written as it stands. Otherwise the system code decides, and
    // the empty module is enough because this reading does not know the person ranges, the only
    // ones that use it.
    TOrigemOcorrencia origem;
    if (!ATipo.isEmpty())
        origem.Tipo = ATipo;
    else
        origem = OrigemOcorrencia(AInfoOcorrencia.CodSis, TLeituraOrigem::GravarProcesso, QString());
    const int tipo = AInfoOcorrencia.TipoOcorrencia != 0 ? AInfoOcorrencia.TipoOcorrencia
                                                         : RetornaTPOcorrencia(AInfoOcorrencia.CodSis);
    TOcorrencia ocorrencia;
    if (!ocorrencia.Incluir(0, ARefOrigem, AInfoOcorrencia.CodSis, tipo, AInfoOcorrencia.IdOcorrencia,
                            AInfoOcorrencia.Processo, AInfoOcorrencia.Data, AInfoOcorrencia.Historico, origem.Tipo,
                            VerificarProcesso))
        return 0;
    processo_Auditar(origem.Palavra, ARefOrigem);
    return ocorrencia.Referencial;
}

bool GravarProcesso(const QString &AModulo, int ARefOrigem, int AMotivo, const QString &AParametro,
                    const QString &ATexto)
{
    const QString parametro = AParametro.isEmpty() ? QStringLiteral("PROCESSO") : AParametro;
    // This reader's own default, by motive; the module declares PROCESSO,
    // PROC_DAT, PROC_ACO and PROC_EXE as "0" (always), which wins once the
    // rows are written at start-up.
    const QString padrao = AMotivo == 134 ? QStringLiteral("0") : QStringLiteral("1");
    // With no row, motive 134 reads "0" and must ask, while motive 150 reads "1" and returns true
    // below with nothing recorded. Text that is not a number converts to 0, so the process becomes
    // mandatory.
    const int valor = ParametroValor(parametro, AModulo, padrao).toInt();
    if (valor == 1)
        return true;

    TAnexosOcorrencia anexos;
    int idTp = 0;
    int idOcorrencia = 0;
    QString processo;
    QDateTime data;
    QString historico = ATexto;
    // The dialog closes before the transaction opens, so no transaction is held while the clerk
    // types. An error from the dialog itself is outside the try and reaches the caller unchanged.
    if (!PegarProcesso(idTp, idOcorrencia, processo, data, historico, valor == 0, AMotivo, &anexos))
        return false;
    try {
        // The occurrence, its audit line and its files are all written before Confirmar, so they
        // are committed together.
        TTransacao transacao(AliasPadrao);
        const bool gravou = GravaProc(AModulo, ARefOrigem, AMotivo, processo, data, historico, true, idTp,
                                      idOcorrencia, true, &anexos);
        transacao.Confirmar();
        return gravou;
    } catch (const EKoltErro &erro) {
        // The action must not go on without its record.
        throw ERecusa(QStringLiteral("Erro ao salvar ocorrência"), erro.Mensagem());
    }
}
