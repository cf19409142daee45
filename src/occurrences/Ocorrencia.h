#pragma once

#include "Excecoes.h"

#include <QDateTime>
#include <QString>

// What went wrong with one occurrence; each carries only its message.
class EAlteracaoInvalid : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};
class EInclusaoInvalid : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};
class EPesquisaInvalid : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};
class EDelecaoInvalid : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};
class EInativacaoInvalid : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};

// The principal id of an occurrence row: ID_PRINCIPAL when set and not 0,
// otherwise the row's own key. Rows of one correction chain share it.
int PrincipalOcorrencia(int idPrincipal, int referencial);

// The number and year of an occurrence's PROCESSO text ("123/2020").
struct TPartesProcesso
{
    QString Numero;
    QString Ano;
};

// Reads and writes single rows of UVE_OCORRENCIAS on the main connection,
// inside whatever transaction the caller has open (it opens none).
// EDITAVEL 1 marks a system occurrence (written with a system code), which
// users may not change.
class TOcorrencia
{
public:
    QString Processo;
    QString Historico;
    QDateTime Data;
    bool Editavel = false;   // the row read is a manual occurrence
    bool Assunto = true;     // Incluir checks the process against the protocol
    int IdTpOcorrencia = 0;
    int IdOcorrencia = 0;
    int IdPrincipal = 0;
    int Referencial = 0;     // key of the row written by the last Incluir

    // Fills the fields from the row; an unknown key reads as an empty,
    // editable occurrence.
    bool Pesquisar(int AReferencial);
    // Writes a new row; false when the protocol check refused it.
    bool Incluir(int AIdPrincipal, int ARefOrigem, int AMotivo, int AIdTpOcorrencia, int AIdOcorrencia,
                 const QString &AProc, const QDateTime &AData, const QString &AHist, const QString &ATipo,
                 bool VerificarProcesso);
    bool Incluir(int ARefOrigem, int AMotivo, int AIdTpOcorrencia, int AIdOcorrencia, const QString &AProc,
                 const QDateTime &AData, const QString &AHist, const QString &ATipo, bool VerificarProcesso);
    // In-place update of a manual occurrence; false when the protocol check
    // refused it.
    bool Alterar(int AReferencial, int AIdTpOcorrencia, int AIdOcorrencia, const QString &AProc,
                 const QDateTime &AData, const QString &AHist);
    // Deletes a manual occurrence; an unknown key does nothing.
    bool Excluir(int AReferencial);
    // ATIVO := AInativar (0 inactive, 1 active, 2 superseded by a
    // correction); AAlteracao lets it act on a system occurrence.
    bool Inativar(int AReferencial, int AInativar, bool AAlteracao);
    // Checks the process ("number/year") against the protocol register and
    // the subjects linked to the type; asks or refuses by the protocol
    // module's ZEQEPROT.
    bool VerificarAssunto(const QString &AProc, int Id_TP_Ocorrencia);
};
