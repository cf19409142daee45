#include "ArquivoIni.h"

#include "Excecoes.h"
#include "Win1252.h"

#include <QFile>
#include <QSaveFile>

namespace {

// "[Name]" (blanks around it and after the bracket allowed): the name, trimmed.
bool ini_EhSecao(const QString &linha, QString &nome)
{
    const QString texto = linha.trimmed();
    const qsizetype fecha = texto.lastIndexOf(u']');
    if (!texto.startsWith(u'[') || fecha < 0)
        return false;
    nome = texto.mid(1, fecha - 1).trimmed();
    return true;
}

// A value without its surrounding blanks and without one pair of matching
// quotes around it, as the Windows profile functions read it.
QString ini_ValorLido(const QString &texto)
{
    QString valor = texto.trimmed();
    if (valor.size() >= 2 && (valor.front() == u'"' || valor.front() == u'\'')
        && valor.back() == valor.front())
        valor = valor.mid(1, valor.size() - 2);
    return valor;
}

// "key=value" that is not a section nor a ";" comment: the key (trimmed) and
// the value as read.
bool ini_EhChave(const QString &linha, QString &chave, QString &valor)
{
    const QString texto = linha.trimmed();
    const qsizetype igual = texto.indexOf(u'=');
    if (igual < 0 || texto.startsWith(u';') || texto.startsWith(u'['))
        return false;
    chave = texto.left(igual).trimmed();
    valor = ini_ValorLido(texto.mid(igual + 1));
    return true;
}

bool ini_MesmoNome(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool ini_TemQuebraDeLinha(const QString &texto)
{
    return texto.contains(u'\r') || texto.contains(u'\n');
}

// A key whose line would read back as a section header or a comment.
bool ini_ChaveLidaComoOutraLinha(const QString &chave)
{
    const QString nome = chave.trimmed();
    return nome.startsWith(u'[') || nome.startsWith(u';');
}

// A name or value that would not read back as written is refused: a line
// break would end the entry and start another one, and a key starting with
// "[" or ";" would turn its line into a section or a comment.
void ini_ValidarGravacao(const QString &secao, const QString &chave, const QString &valor)
{
    if (chave.trimmed().isEmpty() || chave.contains(u'=') || ini_ChaveLidaComoOutraLinha(chave)
        || secao.contains(u']')
        || ini_TemQuebraDeLinha(secao) || ini_TemQuebraDeLinha(chave) || ini_TemQuebraDeLinha(valor))
        throw EKoltErro(QStringLiteral("Seção, chave ou valor inválido para o arquivo INI: [%1] %2.")
                            .arg(secao, chave));
}

} // namespace

TArquivoIni::TArquivoIni(const QString &arquivo)
    : FArquivo(arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QString texto = DeWin1252(f.readAll());
    FLinhas = texto.split(u'\n');
    if (!FLinhas.isEmpty() && FLinhas.last().isEmpty())
        FLinhas.removeLast();   // the line end of the last line
    for (QString &linha : FLinhas) {
        if (linha.endsWith(u'\r'))
            linha.chop(1);
    }
}

qsizetype TArquivoIni::LinhaDaSecao(const QString &secao) const
{
    QString nome;
    for (qsizetype i = 0; i < FLinhas.size(); ++i) {
        if (ini_EhSecao(FLinhas.at(i), nome) && ini_MesmoNome(nome, secao.trimmed()))
            return i;
    }
    return -1;
}

qsizetype TArquivoIni::FimDaSecao(qsizetype linhaSecao) const
{
    QString nome;
    qsizetype i = linhaSecao + 1;
    while (i < FLinhas.size() && !ini_EhSecao(FLinhas.at(i), nome))
        ++i;
    return i;
}

QString TArquivoIni::Ler(const QString &secao, const QString &chave, const QString &padrao) const
{
    const qsizetype inicio = LinhaDaSecao(secao);
    if (inicio < 0)
        return padrao;
    const qsizetype fim = FimDaSecao(inicio);
    QString nome, valor;
    for (qsizetype i = inicio + 1; i < fim; ++i) {
        if (ini_EhChave(FLinhas.at(i), nome, valor) && ini_MesmoNome(nome, chave.trimmed()))
            return valor;
    }
    return padrao;
}

bool TArquivoIni::LerLigado(const QString &secao, const QString &chave) const
{
    const QString valor = Ler(secao, chave, QString()).trimmed().toUpper();
    return valor == QLatin1String("S") || valor == QLatin1String("SIM") || valor == QLatin1String("1")
        || valor == QLatin1String("TRUE");
}

QStringList TArquivoIni::Chaves(const QString &secao) const
{
    QStringList chaves;
    const qsizetype inicio = LinhaDaSecao(secao);
    if (inicio < 0)
        return chaves;
    const qsizetype fim = FimDaSecao(inicio);
    QString nome, valor;
    for (qsizetype i = inicio + 1; i < fim; ++i) {
        if (ini_EhChave(FLinhas.at(i), nome, valor) && !chaves.contains(nome, Qt::CaseInsensitive))
            chaves.append(nome);
    }
    return chaves;
}

bool TArquivoIni::ExisteSecao(const QString &secao) const
{
    return LinhaDaSecao(secao) >= 0;
}

QStringList TArquivoIni::Secoes() const
{
    QStringList secoes;
    QString nome;
    for (const QString &linha : FLinhas) {
        if (ini_EhSecao(linha, nome) && !secoes.contains(nome, Qt::CaseInsensitive))
            secoes.append(nome);
    }
    return secoes;
}

void TArquivoIni::Gravar(const QString &secao, const QString &chave, const QString &valor)
{
    ini_ValidarGravacao(secao, chave, valor);
    const qsizetype inicio = LinhaDaSecao(secao);
    if (inicio < 0) {
        FLinhas.append(u'[' + secao.trimmed() + u']');
        FLinhas.append(chave.trimmed() + u'=' + valor);
        return;
    }
    // An existing key keeps its place and its spelling; a new one goes after
    // the section's last line that is not blank.
    const qsizetype fim = FimDaSecao(inicio);
    qsizetype depoisDaUltima = inicio + 1;
    QString nome, valorAtual;
    for (qsizetype i = inicio + 1; i < fim; ++i) {
        if (ini_EhChave(FLinhas.at(i), nome, valorAtual) && ini_MesmoNome(nome, chave.trimmed())) {
            FLinhas[i] = nome + u'=' + valor;
            return;
        }
        if (!FLinhas.at(i).trimmed().isEmpty())
            depoisDaUltima = i + 1;
    }
    FLinhas.insert(depoisDaUltima, chave.trimmed() + u'=' + valor);
}

void TArquivoIni::Apagar(const QString &secao, const QString &chave)
{
    const qsizetype inicio = LinhaDaSecao(secao);
    if (inicio < 0)
        return;
    QString nome, valor;
    for (qsizetype i = FimDaSecao(inicio) - 1; i > inicio; --i) {
        if (ini_EhChave(FLinhas.at(i), nome, valor) && ini_MesmoNome(nome, chave.trimmed()))
            FLinhas.removeAt(i);
    }
}

void TArquivoIni::ApagarSecao(const QString &secao)
{
    const qsizetype inicio = LinhaDaSecao(secao);
    if (inicio >= 0)
        FLinhas.remove(inicio, FimDaSecao(inicio) - inicio);
}

void TArquivoIni::Salvar() const
{
    QByteArray conteudo;
    for (const QString &linha : FLinhas)
        conteudo += ParaWin1252(linha) + "\r\n";
    QSaveFile f(FArquivo);
    f.setDirectWriteFallback(true);   // a folder where only the file itself is writable
    if (!f.open(QIODevice::WriteOnly) || f.write(conteudo) != conteudo.size() || !f.commit())
        throw EKoltErro(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(FArquivo));
}

QString LerIni(const QString &ANomeArquivo, const QString &ASecao, const QString &AChave,
               const QString &APadrao)
{
    return TArquivoIni(ANomeArquivo).Ler(ASecao, AChave, APadrao);
}

void GravarIni(const QString &ANomeArquivo, const QString &ASecao, const QString &AChave,
               const QString &AValor)
{
    TArquivoIni ini(ANomeArquivo);
    ini.Gravar(ASecao, AChave, AValor);
    ini.Salvar();
}

void ApagarChave(const QString &ANomeArquivo, const QString &ASecao, const QString &AChave)
{
    TArquivoIni ini(ANomeArquivo);
    if (!ini.Chaves(ASecao).contains(AChave.trimmed(), Qt::CaseInsensitive))
        return;   // nothing to delete: the file stays as it is
    ini.Apagar(ASecao, AChave);
    ini.Salvar();
}
