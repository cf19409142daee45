#pragma once

#include <QString>

// What each workstation keeps for the court clients, in the section
// [Tribunal] of the configuration file beside the program (QELM2000.DAT):
//
//   PastaCertificados=  the folder of the signing certificates (PKCS#12
//                       files, *.p12 or *.pfx), read in file-name order
//   PastaAutoridades=   the folder of the trusted certification authorities
//                       (PEM or DER certificates, *.pem, *.crt, *.cer) and
//                       their revocation lists (*.crl), beside the system's
//   Homologacao=        "S" on a workstation set up against a test
//                       database: the courts' homologation endpoint (row 7)
//                       is called; off by default. No user name or database
//                       alias chooses the endpoint.
//   PrazoResposta=      the seconds a court has to answer a call (300)
//   EnderecoHomologacaoMNI= the Rio de Janeiro court's homologation
//                       endpoint, called in place of an endpoint that is
//                       not the court's; none by default
//   SimulacaoIntimacoes= "S" switches on the subpoena desk's test mode
//                       (a saved subpoena list in place of the court), on
//                       a homologation database and for the module's
//                       supervisor only; off by default
//   Senha.<file>=       the password of a certificate file, kept only as
//                       CriptografarSenha writes it
class TConfiguracaoLocalTribunal
{
public:
    static constexpr int PrazoRespostaPadrao = 300;

    QString PastaCertificados;
    QString PastaAutoridades;
    bool Homologacao = false;
    int PrazoRespostaSegundos = PrazoRespostaPadrao;
    QString EnderecoHomologacaoMNI;
    bool SimulacaoIntimacoes = false;

    // The settings of the file beside the program (Info.Caminho).
    static TConfiguracaoLocalTribunal Ler();
    // The file they are read from.
    static QString Arquivo();

    // The password kept for a certificate file (its name without folder);
    // empty when none is kept. Throws ESegredo, naming the setting, when
    // the kept value does not decrypt with this workstation's key.
    static QString SenhaGuardada(const QString &nomeArquivo);
    // Keeps the password of a certificate file, encrypted.
    static void GuardarSenha(const QString &nomeArquivo, const QString &senha);
};
