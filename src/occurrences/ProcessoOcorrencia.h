#pragma once

#include "Fabricas.h"

#include <QDateTime>
#include <QList>
#include <QString>

// A file the clerk attached in the process dialog, waiting to be stored
// when the occurrence is written.
struct TAnexoOcorrencia
{
    QString DsDocumento;   // file name
    QString Extensao;      // with its dot
    QString Diretorio;     // full path of the file
};
using TAnexosOcorrencia = QList<TAnexoOcorrencia>;

// The process dialog's answer.
struct TInfoOcorrencia
{
    int Referencial = 0;
    int TipoOcorrencia = 0;
    int IdOcorrencia = 0;      // 0 when none was chosen
    QString Processo;          // number + "/" + year, as typed
    QDateTime Data;
    QString Historico;
    int CodSis = 0;            // system code asked for; becomes MOTIVO
    bool Confirmado = false;
};

// What the process dialog is asked to show.
struct TPedidoProcesso
{
    bool Obrigatorio = false;
    int Assunto = -1;          // system code; -1 lets the clerk choose among all active types
    QString Historico;
    bool ComAnexos = false;    // show the attachment group
};

// What the clerk left in it, whatever button closed it.
struct TRespostaProcesso
{
    bool Aceito = false;       // OK
    int TipoOcorrencia = 0;
    int IdOcorrencia = 0;      // current row of the occurrence list (0 when none)
    bool OcorrenciaComTexto = false;   // the occurrence box shows a text
    QString Numero;
    QString Ano;
    QDateTime Data;
    QString Historico;
    TAnexosOcorrencia Anexos;
};

// The process dialog, as the recording routines see it: the program
// registers the real one (TFabrica); tests register scripted answers.
class IJanelaProcesso
{
public:
    virtual ~IJanelaProcesso() = default;
    virtual TRespostaProcesso Mostrar(const TPedidoProcesso &pedido) = 0;
};

// What a factory gives for a dialog that lives elsewhere (a test's scripted
// one, which keeps what it was asked): hands each call to it.
class TJanelaProcessoDe : public IJanelaProcesso
{
public:
    explicit TJanelaProcessoDe(IJanelaProcesso &janela) : FJanela(janela) {}
    TRespostaProcesso Mostrar(const TPedidoProcesso &pedido) override { return FJanela.Mostrar(pedido); }

private:
    IJanelaProcesso &FJanela;
};

// ID_TP_OCORRENCIA of the first type serving the system code, whatever its
// status; 0 when none. Read once per batch (LidoNoLote).
int RetornaTPOcorrencia(int Codsis);

// The process with its occurrence type looked up by the motive when it
// names none, as recording the process would look it up: for a walk that
// records the same process on every item, which then reads the type once.
TInfoOcorrencia ProcessoComTipo(const TInfoOcorrencia &processo, int motivo);

// Asks for a process. Confirmado (or the answer of the second form) is
// whether the clerk pressed OK, mandatory or optional process alike: a
// cancelled dialog ends the caller's action with nothing written. AAnexos,
// when given, receives the files attached (only when confirmed).
TInfoOcorrencia PegarProcesso(bool AObrigatorio, int Assunto, const QString &AHist, TAnexosOcorrencia *AAnexos);
bool PegarProcesso(int &AIdTpOcorrencia, int &AIdOcorrencia, QString &AProcesso, QDateTime &AData, QString &AHist,
                   bool AObrigatorio, int ACodSis, TAnexosOcorrencia *AAnexos);

// Writes one occurrence and its audit line, then stores the attachments
// against it; false when the protocol check refused it.
bool GravaProc(const QString &AModulo, int ARefOrigem, int AMotivo, const QString &AProc, const QDateTime &AData,
               const QString &AHist, bool AAssunto, int AIdTpOcorrencia, int AIdOcorrencia, bool VerificaProcesso,
               const TAnexosOcorrencia *AAnexos);

// Writes the dialog's answer for one origin; the new key, 0 when the
// protocol check refused it.
int GravarProcesso(const QString &AModulo, int ARefOrigem, const TInfoOcorrencia &AInfoOcorrencia,
                   const QString &ATipo, bool VerificarProcesso);

// Asks for the process as the module parameter AParametro ("PROCESSO" when
// empty) says (0 mandatory, 1 never, 2 optional) and records it. False when
// the caller must not go on: the dialog cancelled (mandatory or optional)
// or the protocol refused the process. An occurrence that could not be written is thrown
// as ERecusa ("Erro ao salvar ocorrência", the error's own text): the
// caller does not go on either.
bool GravarProcesso(const QString &AModulo, int ARefOrigem, int AMotivo, const QString &AParametro,
                    const QString &ATexto);
