/*
 * Loads designed report layouts from the database, turns their parameter text into typed values
 * and counts prints. LerRelatorioEspecifico returns a row with its parameters still as plain text;
 * LerParametrosLayout then parses that text, handing each user parameter to LerUserPar. The two
 * counters share one path, relesp_ContarComReparo, and differ only in the table, the key column
 * and the function that creates missing columns. Nothing is remembered between calls except what
 * the database holds.
 */
#include "RelatoriosEspecificos.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "Dialeto.h"
#include "Excecoes.h"

#include <QRegularExpression>
#include <iterator>

namespace {

const QString relesp_Tabela = QStringLiteral("UVE_RELATORIOS_ESPECIFICOS");
const QString relesp_TabelaRel = QStringLiteral("UVE_RELATORIOS");

// The lines of a text, whatever its line ends.
QStringList relesp_Linhas(const QString &texto)
{
    // "\r\n" has to come first in the alternation: otherwise a Windows line end would match as two
    // breaks and give an extra empty line.
    return texto.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
}

// Splits "name=value"; false for a line without "=".
bool relesp_NomeValor(const QString &linha, QString &nome, QString &valor)
{
    // Only the first "=" splits, so the value may hold more of them: "A=b=c" gives the name "A"
    // and the value "b=c". The name is trimmed, while the value keeps its spaces.
    const qsizetype igual = linha.indexOf(QLatin1Char('='));
    if (igual < 0)
        return false;
    nome = linha.left(igual).trimmed();
    valor = linha.mid(igual + 1);
    return true;
}

int relesp_Inteiro(const QString &texto, int padrao)
{
    bool ok = false;
    const int valor = texto.trimmed().toInt(&ok);
    return ok ? valor : padrao;
}

// Modulo and FiltroRel sit in a text read as items split at line breaks and
// at ";": the first item of that name whose value is an integer counts.
int relesp_ItemInteiro(const QString &texto, const QString &nomeProcurado)
{
    // Splitting at ";" as well lets one line carry several items: "Modulo=3;FiltroRel=12" yields 3
    // for Modulo and 12 for FiltroRel.
    const QStringList itens = texto.split(QRegularExpression(QStringLiteral("\r\n|\r|\n|;")));
    for (const QString &item : itens) {
        QString nome;
        QString valor;
        if (!relesp_NomeValor(item, nome, valor) || nome.compare(nomeProcurado, Qt::CaseInsensitive) != 0)
            continue;
        bool ok = false;
        const int numero = valor.trimmed().toInt(&ok);
        // A value that is no integer does not end the search: "Modulo=;Modulo=4" gives 4.
        if (ok)
            return numero;
    }
    return 0;
}

void relesp_Contar(const QString &sql, const QString &nomeChave, int chave)
{
    TTransacao transacao(AliasPadrao);
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    consulta.Vincular(nomeChave, chave);
    consulta.Executar();
    transacao.Confirmar();
}

// Adds one column in a transaction of its own (Firebird wants each change
// of a table committed before the next one).
void relesp_CriarCampo(const QString &tabela, const QString &campo, const QString &tipo)
{
    TTransacao transacao(AliasPadrao);
    CreateTableField(AliasPadrao, tabela, campo, tipo);
    transacao.Confirmar();
}

QString relesp_SQLContador(const QString &tabela, const QString &chave)
{
    // The key column's name is also the parameter's name ("where CODIGO = :CODIGO"), which is why
    // relesp_Contar binds by nomeChave. The server does the addition, so no count is read here
    // first. NULL + 1 would stay NULL in SQL; the columns are therefore created with DEFAULT 0 NOT
    // NULL.
    return QStringLiteral("update %1 set ULTIMA_IMPRESSAO = %2, NUMERO_IMPRESSAO = NUMERO_IMPRESSAO + 1 "
                          "where %3 = :%3")
        .arg(tabela, TDialeto::DaConexao(AliasPadrao).Agora(), chave);
}

// A count that fails is tried once more after the missing columns were
// created; a second failure reaches the caller.
bool relesp_ContarComReparo(const QString &tabela, const QString &chave, int codigo, bool (*criarCampos)())
{
    const QString sql = relesp_SQLContador(tabela, chave);
    try {
        relesp_Contar(sql, chave, codigo);
    } catch (const EBancoDados &) {
        // The result of criarCampos is ignored on purpose of the flow: whether the second count
        // succeeds decides the outcome. That count runs inside the handler, outside the reach of
        // this try, so its exception leaves the function.
        criarCampos();
        relesp_Contar(sql, chave, codigo);
    }
    return true;
}

} // namespace

TUserPar LerUserPar(const QString &valor)
{
    // One zero character anywhere makes it the separator for the whole value, and any ";" then
    // stays inside its field.
    const QChar separador = valor.contains(QChar(0)) ? QChar(0) : QLatin1Char(';');
    const QStringList campos = valor.split(separador);
    // Guards the index, since at() must not be called past the end; shorter values from older or
    // hand-written texts read as empty fields.
    const auto campo = [&campos](int i) { return i < campos.size() ? campos.at(i) : QString(); };
    TUserPar p;
    p.Nome = campo(0);
    p.Descricao = campo(1);
    p.NomeVariavel = campo(2);
    p.Tipo = campo(3);
    p.Tamanho = relesp_Inteiro(campo(4), 0);
    p.Decimais = relesp_Inteiro(campo(5), 0);
    p.ValorDefault = campo(6);
    p.ValorAnterior = campo(7);
    // The match is exact: "s", "N" or " S" hides the parameter, while a value with eight fields or
    // fewer leaves it visible.
    p.Visivel = campo(8) == QLatin1String("S") || campo(8).isEmpty();
    return p;
}

// Keeps the whole line, name included, and applies the same prefix test as LerParametrosLayout.
// Over the same lines, the nth entry here is therefore the source of the nth UserPar there; change
// both tests together.
QStringList LinhasUserPar(const QStringList &linhas)
{
    QStringList userPar;
    for (const QString &linha : linhas) {
        QString nome;
        QString valor;
        if (relesp_NomeValor(linha, nome, valor) && nome.startsWith(QLatin1String("UserPar"), Qt::CaseInsensitive))
            userPar.append(linha);
    }
    return userPar;
}

TParametrosLayout LerParametrosLayout(const QString &texto)
{
    TParametrosLayout p;
    // The first TipoRel line settles the type even when its value is unreadable, which gives -1.
    // For marcadagua and Tributos a later line replaces an earlier one.
    bool tipoLido = false;
    for (const QString &linha : relesp_Linhas(texto)) {
        QString nome;
        QString valor;
        if (!relesp_NomeValor(linha, nome, valor))
            continue;
        if (nome.startsWith(QLatin1String("UserPar"), Qt::CaseInsensitive))
            p.UserPar.append(LerUserPar(valor));
        else if (!tipoLido && nome.compare(QLatin1String("TipoRel"), Qt::CaseInsensitive) == 0) {
            p.TipoRel = relesp_Inteiro(valor, -1);
            tipoLido = true;
        } else if (nome.compare(QLatin1String("marcadagua"), Qt::CaseInsensitive) == 0)
            p.MarcaDagua = valor;
        else if (nome.compare(QLatin1String("Tributos"), Qt::CaseInsensitive) == 0)
            p.Tributos = valor;
    }
    // These two are searched in the full text because they may share a line. The loop above would
    // read "Modulo=3;FiltroRel=12" as one item with the value "3;FiltroRel=12".
    p.Modulo = relesp_ItemInteiro(texto, QStringLiteral("Modulo"));
    p.FiltroRel = relesp_ItemInteiro(texto, QStringLiteral("FiltroRel"));
    return p;
}

TRelatorioEspecifico LerRelatorioEspecifico(int CodigoLayout)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select REFERENCIAL, MODULO, TIPO, DESCRICAO, APLICACAO, RELATORIO, PARAMETROS, "
                                     "PADRAO from UVE_RELATORIOS_ESPECIFICOS where REFERENCIAL = :REFERENCIAL"));
    consulta.Vincular(QStringLiteral("REFERENCIAL"), CodigoLayout);
    consulta.Executar();
    if (!consulta.Proximo())
        throw EKoltErro(QStringLiteral("Relatório %1 não encontrado.").arg(CodigoLayout));
    TRelatorioEspecifico r;
    // The indexes follow the column order of the select, so a column added in the middle shifts
    // every number after it.
    r.Referencial = consulta.Valor(0).toInt();
    r.Modulo = consulta.Valor(1).toString();
    r.Tipo = consulta.Valor(2).toInt();
    r.Descricao = consulta.Valor(3).toString();
    r.Aplicacao = TextoDoCampo(consulta.Valor(4));
    r.Relatorio = consulta.Valor(5).toByteArray();
    r.Parametros = TextoDoCampo(consulta.Valor(6));
    r.Padrao = consulta.Valor(7).toInt();
    return r;
}

QString TituloTipoRelatorio(int tipo)
{
    // The position is the kind's number (2 is "Carnê"), so new captions go at the end; inserting
    // one would rename all later kinds.
    static const char *const titulos[] = {
        "Indefinido",
        "Certidão",
        "Carnê",
        "Etiqueta",
        "Fórmula de cálculo",
        "Cadastro",
        "Base de Dados",
        "Guia de Quitação",
        "Guia de Quitação com Parcelas",
        "YOTZ - Carnê Imobiliário",
        "YOTZ - Carnê Mobiliário",
        "PONF - Auto de Infração",
        "PONF - Notificação",
        "SELB - Carta de Habitação",
        "SELB - Alvará de Licença",
        "SELB - Obras Privadas",
        "SELB - Alvará de Pequenas Reformas",
        "VASK - Etiqueta",
        "VASK - Folha de Rosto",
    };
    // Must precede the range check, which would answer -1 with an empty text.
    if (tipo == -1)
        return QStringLiteral("Consulta");
    if (tipo < 0 || tipo >= int(std::size(titulos)))
        return QString();
    return QString::fromUtf8(titulos[tipo]);
}

bool AtualizarContador(int CodigoLayout)
{
    return relesp_ContarComReparo(relesp_Tabela, QStringLiteral("REFERENCIAL"), CodigoLayout, CriarCamposContador);
}

bool CriarCamposContador()
{
    // Each column is committed by itself, so those added before a failing step remain and the
    // later ones are not tried. XML_USUARIOS comes last and the count does not use it: if only
    // that step fails, the result is false but the repeated count can still succeed.
    try {
        relesp_CriarCampo(relesp_Tabela, QStringLiteral("ULTIMA_IMPRESSAO"), QStringLiteral("TIMESTAMP"));
        relesp_CriarCampo(relesp_Tabela, QStringLiteral("NUMERO_IMPRESSAO"), QStringLiteral("INTEGER DEFAULT 0 NOT NULL"));
        relesp_CriarCampo(relesp_Tabela, QStringLiteral("XML_USUARIOS"),
                          TDialeto::DaConexao(AliasPadrao).TipoTextoLongo());
        return true;
    } catch (const EKoltErro &) {
        return false;
    }
}

bool AtualizarContadorRel(int CodigoLayout)
{
    return relesp_ContarComReparo(relesp_TabelaRel, QStringLiteral("CODIGO"), CodigoLayout, CriarCamposContadorRel);
}

bool CriarCamposContadorRel()
{
    // False may still leave ULTIMA_IMPRESSAO in place, since it is committed before
    // NUMERO_IMPRESSAO is tried.
    try {
        relesp_CriarCampo(relesp_TabelaRel, QStringLiteral("ULTIMA_IMPRESSAO"), QStringLiteral("TIMESTAMP"));
        relesp_CriarCampo(relesp_TabelaRel, QStringLiteral("NUMERO_IMPRESSAO"), QStringLiteral("INTEGER DEFAULT 0 NOT NULL"));
        return true;
    } catch (const EKoltErro &) {
        return false;
    }
}
