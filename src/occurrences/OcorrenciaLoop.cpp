/*
 * Carries one answer of the process dialog across many origins. IniciarOcorrencia fills
 * InfoOcorrencia and FAnexos, then SalvarOcorrencia runs once per origin with that same answer.
 * The first occurrence written stores the files and keeps their ids in FDocumentos; later ones
 * only add links to those ids. LimparOcorrencia has to come between two answers, because
 * IniciarOcorrencia leaves FDocumentos as it was.
 */
#include "OcorrenciaLoop.h"

#include "Auditoria.h"
#include "DocumentosOcorrencia.h"

TOcorrenciaLoop::TOcorrenciaLoop(bool AObrigatorio, bool AVerificarProcesso, int AAssunto, const QString &AModulo,
                                 const QString &ATipo, const QString &AHistorico)
    : Obrigatorio(AObrigatorio)
    , Assunto(AAssunto)
    , Historico(AHistorico)
    , Modulo(AModulo)
    , Tipo(ATipo)
    , VerificarProcesso(AVerificarProcesso)
{
    GarantirPivotDocumentos();
}

void TOcorrenciaLoop::LimparOcorrencia()
{
    InfoOcorrencia = TInfoOcorrencia();
    InfoOcorrencia.Referencial = -1;
    InfoOcorrencia.TipoOcorrencia = -1;
    InfoOcorrencia.IdOcorrencia = -1;
    InfoOcorrencia.CodSis = -1;
    Obrigatorio = false;
    // With -1 the dialog offers all active types, so a caller wanting one system code sets it
    // again before IniciarOcorrencia.
    Assunto = -1;
    Historico.clear();
    VerificarProcesso = false;
    FDocumentos.clear();
    FAnexos.clear();
}

bool TOcorrenciaLoop::IniciarOcorrencia()
{
    InfoOcorrencia = PegarProcesso(Obrigatorio, Assunto, Historico, &FAnexos);
    return InfoOcorrencia.Confirmado;
}

bool TOcorrenciaLoop::SalvarOcorrencia(int AIDOrigem)
{
    const int referencial = GravarProcesso(Modulo, AIDOrigem, InfoOcorrencia, Tipo, VerificarProcesso);
    // A refused occurrence returns 0 and stores no file, so the files wait for the next origin.
    if (referencial > 0)
        SalvarAnexos(referencial);
    return referencial > 0;
}

void TOcorrenciaLoop::SalvarAnexos(int referencial)
{
    // The documents belong to their occurrences only through the links
    // (ID_REG_TABELA 0), the first occurrence included.
    if (FDocumentos.isEmpty()) {
        TAuditoria auditor;
        for (const TAnexoOcorrencia &anexo : FAnexos) {
            FDocumentos.append(qrySalvarDocumento(anexo.DsDocumento, LerArquivoAnexo(anexo.Diretorio), Modulo,
                                                  QStringLiteral("UVE_OCORRENCIAS"), 0, anexo.Extensao));
            auditor.Auditar(QStringLiteral("Gravou o novo Documento Digitalizado ") + anexo.DsDocumento);
        }
    }
    for (int documento : FDocumentos)
        qrySalvarVinculo(documento, referencial);
}
