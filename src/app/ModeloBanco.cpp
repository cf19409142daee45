// Makes the empty embedded database installed beside the program: the build
// runs it once, so that a first start copies a file instead of running the
// whole new-database road.
//
//   kolt_modelo_banco <file>

#include "AlteracoesPrograma.h"
#include "BancoEmbutido.h"
#include "Excecoes.h"
#include "Info.h"
#include "ParametrosKolt.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The road's notes on what it found in place are for a clerk's log, not
    // for the build's output.
    QLoggingCategory::setFilterRules(QStringLiteral("kolt.*.debug=false\nkolt.*.info=false"));
    QTextStream erro(stderr);
    const QStringList argumentos = QCoreApplication::arguments();
    if (argumentos.size() != 2) {
        erro << "uso: kolt_modelo_banco <arquivo>\n";
        return 2;
    }
    const QString arquivo = argumentos.at(1);
    try {
        InicializarFramework();
        Info.Modulo = QStringLiteral("KOLT");
        RegistraParametrosKolt();
        RegistrarAlteracoesPrograma();
        QFile::remove(arquivo);
        TBancoEmbutido::Criar(arquivo, VersaoDoPrograma(QStringLiteral(KOLT_VERSAO)));
    } catch (const EKoltErro &falha) {
        erro << falha.Mensagem() << '\n';
        return 1;
    }
    return 0;
}
