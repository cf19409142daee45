#pragma once

#include "ProcessoOcorrencia.h"

#include <QList>
#include <QString>

// One process dialog's answer replayed over many origins (the instalments
// of a group operation): the files attached are stored once, with the first
// occurrence written, and linked to every occurrence of that answer.
class TOcorrenciaLoop
{
public:
    TOcorrenciaLoop(bool AObrigatorio, bool AVerificarProcesso, int AAssunto, const QString &AModulo,
                    const QString &ATipo, const QString &AHistorico);

    bool Obrigatorio;
    TInfoOcorrencia InfoOcorrencia;
    int Assunto;
    QString Historico;
    QString Modulo;
    QString Tipo;
    bool VerificarProcesso;

    // Forgets the answer; Modulo and Tipo stay.
    void LimparOcorrencia();
    // Asks for the process; true when confirmed.
    bool IniciarOcorrencia();
    // Writes the answer for one origin and links the attachments to it; true
    // when an occurrence was written. A failure storing the attachments
    // reaches the caller, whose transaction then keeps nothing.
    bool SalvarOcorrencia(int AIDOrigem);

    const TAnexosOcorrencia &Anexos() const { return FAnexos; }
    void DefinirAnexos(const TAnexosOcorrencia &anexos) { FAnexos = anexos; }

private:
    void SalvarAnexos(int referencial);

    TAnexosOcorrencia FAnexos;
    QList<int> FDocumentos;   // documents already stored for this answer
};
