/*
 * Reads and keeps this workstation's court settings in one section of the configuration file
 * beside the program. Ler returns a new object with the plain settings, while certificate
 * passwords stay out of it: SenhaGuardada fetches one at a time and GuardarSenha writes it
 * encrypted. Both build the key with ChaveSenha, so they must be given the same file name.
 */
#include "ConfiguracaoLocalTribunal.h"

#include "ArquivoIni.h"
#include "Configuracao.h"
#include "Criptografia.h"
#include "Info.h"

#include <QDir>

namespace configuracaoLocalTribunal {

const QString Secao = QStringLiteral("Tribunal");

// One key per certificate file: "a.pfx" is kept under "Senha.a.pfx".
QString ChaveSenha(const QString &nomeArquivo)
{
    return QStringLiteral("Senha.") + nomeArquivo;
}

} // namespace configuracaoLocalTribunal

QString TConfiguracaoLocalTribunal::Arquivo()
{
    return QDir(Info.Caminho).filePath(QLatin1String(NomeArquivoConfiguracao));
}

TConfiguracaoLocalTribunal TConfiguracaoLocalTribunal::Ler()
{
    using namespace configuracaoLocalTribunal;
    const TArquivoIni ini(Arquivo());
    TConfiguracaoLocalTribunal config;
    config.PastaCertificados = ini.Ler(Secao, QStringLiteral("PastaCertificados"), QString()).trimmed();
    config.PastaAutoridades = ini.Ler(Secao, QStringLiteral("PastaAutoridades"), QString()).trimmed();
    config.Homologacao = ini.LerLigado(Secao, QStringLiteral("Homologacao"));
    config.EnderecoHomologacaoMNI = ini.Ler(Secao, QStringLiteral("EnderecoHomologacaoMNI"), QString()).trimmed();
    // Upper-cased first, so "s" switches it on as well; other texts, "True" among them, leave it
    // off.
    config.SimulacaoIntimacoes =
        ini.Ler(Secao, QStringLiteral("SimulacaoIntimacoes"), QString()).trimmed().toUpper() == QLatin1String("S");
    bool ok = false;
    const int prazo = ini.Ler(Secao, QStringLiteral("PrazoResposta"), QString()).trimmed().toInt(&ok);
    // Blank, "abc", "0" and "-5" all give 300; "45" gives 45.
    config.PrazoRespostaSegundos = ok && prazo > 0 ? prazo : PrazoRespostaPadrao;
    return config;
}

QString TConfiguracaoLocalTribunal::SenhaGuardada(const QString &nomeArquivo)
{
    using namespace configuracaoLocalTribunal;
    const QString guardada = TArquivoIni(Arquivo()).Ler(Secao, ChaveSenha(nomeArquivo), QString()).trimmed();
    if (guardada.isEmpty())
        return QString();
    try {
        return DescriptografarSenha(guardada);
    } catch (const ESegredo &) {
        throw ESegredo(QStringLiteral("A senha guardada do certificado \"%1\" (seção [%2] de %3) não pode ser lida "
                                      "com a chave desta estação. Grave-a novamente.")
                           .arg(nomeArquivo, Secao, QLatin1String(NomeArquivoConfiguracao)));
    }
}

void TConfiguracaoLocalTribunal::GuardarSenha(const QString &nomeArquivo, const QString &senha)
{
    using namespace configuracaoLocalTribunal;
    TArquivoIni ini(Arquivo());
    // The encryption runs before Gravar is entered, so a failure there leaves the kept password as
    // it was.
    ini.Gravar(Secao, ChaveSenha(nomeArquivo), CriptografarSenha(senha));
    ini.Salvar();
}
