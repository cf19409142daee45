#pragma once

#include "EnvioEmail.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;

// The sending of an e-mail layout ("Envio de E-Mail"). When the layout and
// the mail server are both determined (given, or the only ones) it sends
// without showing itself; otherwise it shows a small dialog with the rows
// that must be chosen ("Layout:", "De:"). The progress of the rows shows in
// the "Processando..." window, without "&Cancelar": a sending stops only at
// its first failure.
class TfrmEnvioEmail : public QDialog
{
    Q_OBJECT

public:
    // One message, to the row of the layout's source whose key is
    // ValorCampoChave. IDEmail and IDServidor 0: not given. True when the
    // row was found and its message sent.
    static bool EnviarEmail(qint64 ValorCampoChave, int IDEmail, const TArrayAnexoExterno &anexo, int IDServidor);
    // One message to each row the keys select (or every row of the
    // source); rows without a valid address are skipped. True when some
    // row was selected and the sending ended without an error.
    static bool EnviarEmail(const TChavesEnvioEmail &chaves, int IDEmail, const TArrayAnexoExterno &anexo,
                            int IDServidor);

    QLabel *lblLayout = nullptr;
    QComboBox *cbxLayout = nullptr;
    QLabel *lblServidor = nullptr;
    QComboBox *cbxServidor = nullptr;
    QPushButton *btnEnviar = nullptr;
    QPushButton *btnCancelar = nullptr;

private:
    TfrmEnvioEmail(int idEmail, int idServidor, const TArrayAnexoExterno &anexo);

    bool Executar();
    // Reads the layouts and servers and sets the rows; true when the
    // dialog must be shown.
    bool ValidaFormulario();
    void EnviarClick();
    // The sending with the chosen layout and server.
    void ConfigurarEnvio();

    bool Individual = false;
    qint64 ValorChave = 0;
    TChavesEnvioEmail Chaves;
    TArrayAnexoExterno anexoExterno;
    int FIdEmail = 0;
    int FIdServidor = 0;
    TPreparoEnvioEmail FPreparo;
    bool Modal = false;
};
