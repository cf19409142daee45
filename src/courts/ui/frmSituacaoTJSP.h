#pragma once

#include "SituacaoTJSP.h"

#include <QDialog>
#include <QHash>

#include <memory>

class QLabel;
class QPushButton;
class QVBoxLayout;
class TTJSPWebService;

// "Situação Conexão - TJSP": whether this workstation can file at the São
// Paulo court, in five numbered steps: the signing libraries, the
// institution's and the logged-in attorney's certificates, the internet and
// the court portal, and a logon at the court web service. Every line reads
// "Aguarde" until it has been tested, then shows its result with a success
// or failure picture; each line is tested once.
class TfrmSituacaoTJSP : public QDialog
{
    Q_OBJECT

public:
    using TLinha = SituacaoTJSP::TLinha;

    // Creates the window and, when Iniciar succeeds, shows it modally.
    static void TestarSituacao(QWidget *pai = nullptr);

    explicit TfrmSituacaoTJSP(QWidget *pai = nullptr);
    ~TfrmSituacaoTJSP() override;

    // The start picture on every line, the court client on its endpoint
    // with the proxy; false (after "Processo abortado!") when the clerk did
    // not give the proxy's user.
    bool Iniciar();
    // Tests the lines not tested yet, in order.
    void Testar();

    // What a line shows.
    QLabel *Rotulo(TLinha linha) const;
    bool Testado(TLinha linha) const;
    bool Sucesso(TLinha linha) const;

    QPushButton *btnFechar = nullptr;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    struct TLinhaJanela
    {
        QLabel *Figura = nullptr;
        QLabel *Texto = nullptr;
        bool Testado = false;
        bool Sucesso = false;
    };

    void TestarItem(TLinha linha, int valor);
    void Passo(QVBoxLayout *layout, const QString &titulo, const QList<TLinha> &linhas);

    QHash<int, TLinhaJanela> FLinhas;
    std::unique_ptr<TTJSPWebService> FWebService;
    bool FIniciouTeste = false;
    // Kept from step 2 for step 5.
    int FStatusInstituicao = int(TValidateCertificate::vcNotFound);
};
