/*
 * Turns the rows of a data source into a fixed-width Windows-1252 text file, as a stored layout
 * describes. SQLFonte settles the statement, and either AbrirFonte (page by page, for display) or
 * LerFonte (all rows at once) puts its rows into a TConjuntoDados. Gerar expects that data set to
 * be filled already: it compiles one expression per field, moves the data set from row to row and
 * passes each result through simples_Texto and formataValor. The data set is the shared state,
 * because the expressions read whichever row it stands on.
 */
#include "RemessaSimples.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Dialeto.h"
#include "CodigoRapido.h"
#include "ConjuntoDados.h"
#include "DM_Geral.h"
#include "ExecucaoLote.h"
#include "ExecutorSQL.h"
#include "FuncoesArquivos.h"
#include "FuncoesBiblioteca.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "MathParser.h"
#include "Valor.h"
#include "Win1252.h"

#include <QSqlField>

#include <cmath>
#include <memory>
#include <vector>

namespace {

const QString simples_Atencao = QStringLiteral("Atenção!!!");

// Cuts every character up to code 32 at both ends. Unlike QString::trimmed, it removes control
// characters such as NUL and keeps a no-break space.
QString simples_Limpo(const QString &valor)
{
    qsizetype inicio = 0;
    qsizetype fim = valor.size();
    while (inicio < fim && valor.at(inicio).unicode() <= 32)
        ++inicio;
    while (fim > inicio && valor.at(fim - 1).unicode() <= 32)
        --fim;
    return valor.mid(inicio, fim - inicio);
}

QString simples_Data(const QString &valor)
{
    double numero = 0;
    if (!LerDataHora(valor, true, numero))
        throw EKoltErro(QStringLiteral("'%1' não é uma data válida").arg(valor));
    // The format drops any time of day: 05/03/2024 10:30 gives "05032024".
    return QDateTime(NumeroParaDataHora(numero)).toString(QStringLiteral("ddMMyyyy"));
}

// In cents, rounded to the cent first.
QString simples_Valor(const QString &valor)
{
    const std::optional<double> numero = NumeroBrasileiro(valor);
    if (!numero)
        throw EKoltErro(QStringLiteral("'%1' não é um valor numérico válido").arg(valor));
    // "2.345,67" is read as 2345.67 and gives "234567". The product can fall a hair off a whole
    // number in binary, so llround is needed where a plain cast could lose a cent.
    return QString::number(std::llround(RoundDec(*numero, 2) * 100));
}

// Reads by position, in the order of simples_Colunas. A null FONTE_DADOS comes out as 0, which
// selects the dictionary table as source.
TLayoutRemessaSimples simples_Ler(const TConsulta &c)
{
    TLayoutRemessaSimples l;
    l.Id = c.Valor(0).toInt();
    l.Nome = c.Valor(1).toString().trimmed();
    l.Modulo = c.Valor(2).toString().trimmed();
    l.FonteDados = c.Valor(3).toInt();
    l.SQLDados = c.Valor(4).toString();
    l.TabelaDicionario = c.Valor(5).toString().trimmed();
    return l;
}

// Adding or moving a name here means changing the indexes in simples_Ler too.
const QString simples_Colunas =
    QStringLiteral("ID_ARQUIVO, NOME_ARQUIVO, MODULO, FONTE_DADOS, SQL_DADOS, TABELA_DICIONARIO");

// The "tb" variable's start value for a field of that type; no variable
// for the other types.
std::optional<TValor> simples_ValorInicial(const TCampo &campo)
{
    switch (campo.Tipo) {
    case QMetaType::QString:
        return TValor::Texto(QString());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::QDateTime:
        return TValor::Inteiro(0);
    case QMetaType::Double:
        return TValor::Moeda(0);
    // Without a start value, Gerar declares no variable for the field.
    default:
        return std::nullopt;
    }
}

// An expression's result as text: numbers in the program's Brazilian
// format (15 significant digits, "," for the decimals), whatever the
// workstation's; a null as an empty text; the rest as the language writes
// it.
QString simples_Texto(const TValor &valor)
{
    if (valor.EhNulo() || valor.EhVazio())
        return QString();
    // Dates and booleans are kept out of the number format, so that a date does not reach
    // formataValor as a serial number. Fifteen digits hide binary residue: 0.1 + 0.2 gives "0,3".
    if (valor.EhNumerico() && valor.Tipo() != TTipoValor::Data && valor.Tipo() != TTipoValor::Booleano)
        return QString::number(valor.ParaNumero(), 'g', 15).replace(u'.', u',');
    return valor.ParaTexto();
}

// The answer given for a parameter of the statement, as a text (letter
// case ignored); a null when none was given.
QVariant simples_Resposta(const QHash<QString, QVariant> &parametros, const QString &nome)
{
    // A scan instead of a hash lookup, because the lookup would tell "Data" from "DATA".
    for (auto i = parametros.cbegin(); i != parametros.cend(); ++i)
        if (i.key().compare(nome, Qt::CaseInsensitive) == 0)
            return i.value().toString();
    // The null carries the text type, so a parameter without an answer is still bound as a text.
    return QVariant(QMetaType(QMetaType::QString));
}

QString simples_Erro(int registro, const TCampoRemessaSimples &campo, const QString &mensagem)
{
    // The three texts go in through a single arg call, so a "%1" inside an expression or message
    // is not taken for a placeholder.
    return QStringLiteral("Ocorreu um erro com a Geração do Arquivo Remessa no Registro %1 com a expressão: %2(%3):\r%4")
        .arg(registro)
        .arg(campo.Expressao, campo.Descricao, mensagem);
}

} // namespace

// The order is convert, strip, cut, fill. Kind 1 with "12,50", width 8 and alinhamento 0 gives
// "1250" and then "00001250"; kind 3 with "2.345,67" and width 10 gives "234567" after four
// blanks.
QString formataValor(const QString &valor, int tipoCampo, int alinhamento, int tamanho)
{
    QString texto = simples_Limpo(valor);
    const QChar preenchimento = tipoCampo == tcsNumero ? u'0' : u' ';
    // An empty value skips the conversions, so a missing date or amount becomes a field of fill
    // characters instead of an error.
    if (!texto.isEmpty()) {
        if (tipoCampo == tcsTexto)
            texto = texto.toUpper();
        else if (tipoCampo == tcsData)
            texto = simples_Data(texto);
        else if (tipoCampo == tcsValor)
            texto = simples_Valor(texto);
    }
    // Matters for kind 1; a kind 3 value is already plain cents by now.
    if (tipoCampo % 2 == 1)
        texto.remove(u',').remove(u'.');
    // Cutting follows the conversion because "05/03/2024" at width 8 would otherwise lose its
    // year. The lower bound of 0 is needed because left() with a negative length returns the whole
    // text.
    texto = texto.left(std::max(tamanho, 0));
    return alinhamento == 1 ? texto.leftJustified(tamanho, preenchimento) : texto.rightJustified(tamanho, preenchimento);
}

QList<TLayoutRemessaSimples> TRemessaSimples::Layouts(const QString &modulo)
{
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("select %1 from UVE_REMESSA_SIMPLES where MODULO = :MODULO order by NOME_ARQUIVO")
                   .arg(simples_Colunas));
    c.Vincular(QStringLiteral("MODULO"), modulo);
    c.Executar();
    QList<TLayoutRemessaSimples> layouts;
    while (c.Proximo())
        layouts.append(simples_Ler(c));
    return layouts;
}

TLayoutRemessaSimples TRemessaSimples::Layout(int id)
{
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("select %1 from UVE_REMESSA_SIMPLES where ID_ARQUIVO = :ID").arg(simples_Colunas));
    c.Vincular(QStringLiteral("ID"), id);
    c.Executar();
    // An unknown id is refused here, so callers get a layout that exists.
    if (!c.Proximo())
        throw ERecusa(simples_Atencao, QStringLiteral("Não Existe Leiaute Criado"));
    return simples_Ler(c);
}

QList<TCampoRemessaSimples> TRemessaSimples::Campos(int id)
{
    TConsulta c(AliasPadrao);
    // POSICAO only sets the order in which the fields are joined; a gap in its numbers adds no
    // blanks to the line.
    c.Preparar(QStringLiteral("select POSICAO, DESCRICAO, TAMANHO, EXPRESSAO, ALINHAMENTO, TIPO_CAMPO "
                              "from UVE_REMESSA_SIMPLES_ITENS where ID_ARQUIVO = :ID order by POSICAO"));
    c.Vincular(QStringLiteral("ID"), id);
    c.Executar();
    QList<TCampoRemessaSimples> campos;
    while (c.Proximo()) {
        TCampoRemessaSimples campo;
        campo.Posicao = c.Valor(0).toInt();
        campo.Descricao = c.Valor(1).toString().trimmed();
        campo.Tamanho = c.Valor(2).toInt();
        campo.Expressao = c.Valor(3).toString().trimmed();
        campo.Alinhamento = c.Valor(4).toInt();
        campo.TipoCampo = c.Valor(5).toInt();
        campos.append(campo);
    }
    return campos;
}

QString TRemessaSimples::SQLFonte(const TLayoutRemessaSimples &layout)
{
    // Any value but 0 means the layout's own statement.
    if (layout.FonteDados != 0)
        return TExecutorSQL::UmaSentenca(layout.SQLDados);
    // Only a table the data dictionary lists, by its own name.
    const QVariant tabela =
        ValorUnicoSQL(AliasPadrao,
                      QStringLiteral("select TABELA from UVE_DICIONARIO_TABELAS where upper(TABELA) = upper(:TABELA)"),
                      {{QStringLiteral("TABELA"), layout.TabelaDicionario}});
    if (tabela.isNull() || layout.TabelaDicionario.isEmpty())
        throw ERecusa(simples_Atencao,
                      QStringLiteral("A tabela %1 não está no dicionário de dados.").arg(layout.TabelaDicionario));
    // A table name cannot be a bound parameter, so the dictionary's spelling goes into the
    // statement, passed through NomeSQL, and not the layout's text.
    return QStringLiteral("select * from ") + NomeSQL(tabela.toString().trimmed());
}

// Resolves the source first, so it queries the dictionary for a table source and throws the same
// refusals as SQLFonte.
QStringList TRemessaSimples::Parametros(const TLayoutRemessaSimples &layout)
{
    return NomesParametrosSQL(SQLFonte(layout));
}

void TRemessaSimples::AbrirFonte(TConjuntoDados &dados, const TLayoutRemessaSimples &layout,
                                 const QHash<QString, QVariant> &parametros)
{
    // Emptied before the new statement is checked: after a refusal, dados stays closed and without
    // fields.
    dados.Fechar();
    dados.RemoverCampos();
    const QString sql = SQLFonte(layout);
    TExecutorSQL::ConferirConsulta(sql, TDialeto::DaConexao(AliasPadrao));
    dados.DefinirConexao(AliasPadrao);
    dados.DefinirSQL(sql);
    for (const QString &nome : NomesParametrosSQL(sql))
        dados.DefinirParametro(nome, simples_Resposta(parametros, nome));
    // Drops the key of an earlier source, whose field may not exist in this one.
    dados.DefinirCamposChave(QString());
    dados.DefinirLinhasPorPagina(LinhasPorPaginaGrandes());
    dados.Abrir();
    // The first field keys the pages, so that rows of one value in the
    // statement's order come in one order page after page; the fields are
    // known once the statement ran, so a source longer than a page opens
    // again with it.
    if (dados.Campos().isEmpty())
        return;
    dados.DefinirCamposChave(dados.Campos().first().Nome);
    // A source that fitted in the first page is complete and needs no second run.
    if (!dados.TodasLidas()) {
        dados.Fechar();
        dados.Abrir();
    }
}

void TRemessaSimples::LerFonte(TConjuntoDados &dados, const TLayoutRemessaSimples &layout,
                               const QHash<QString, QVariant> &parametros)
{
    QHash<QString, QVariant> textos;
    for (auto i = parametros.cbegin(); i != parametros.cend(); ++i)
        textos.insert(i.key(), i.value().toString());
    TResultadoSQL resultado = TExecutorSQL(AliasPadrao, TModoSQL::SomenteLeitura).Executar(SQLFonte(layout), textos);
    // The reader keeps exact numbers as their text; the expressions see
    // numbers, written in the program's format.
    for (int coluna = 0; coluna < resultado.Registro.count(); ++coluna) {
        // The test is on the column's declared type, as the cells themselves may hold text.
        const int tipo = resultado.Registro.field(coluna).metaType().id();
        if (tipo != QMetaType::Double && tipo != QMetaType::LongLong && tipo != QMetaType::Int
            && tipo != QMetaType::ULongLong && tipo != QMetaType::Float)
            continue;
        for (QVariantList &linha : resultado.Linhas) {
            QVariant &valor = linha[coluna];
            // A null stays null but takes the number type; cells that already hold numbers are
            // left alone. The text is read with a decimal point, whatever the workstation's
            // settings.
            if (valor.typeId() == QMetaType::QString)
                valor = valor.isNull() ? QVariant(QMetaType(QMetaType::Double)) : QVariant(valor.toString().toDouble());
        }
    }
    CarregarResultado(dados, resultado);
}

// The pointer is kept for Gerar and not deleted here, so it must stay valid until the run ends.
TGeracaoRemessaSimples::TGeracaoRemessaSimples(IControleProgresso *progresso)
    : FProgresso(progresso)
{
}

TResultadoRemessaSimples TGeracaoRemessaSimples::Gerar(const TLayoutRemessaSimples &layout, TConjuntoDados &dados,
                                                       const QString &arquivo)
{
    const QList<TCampoRemessaSimples> campos = TRemessaSimples::Campos(layout.Id);

    // The library stays open for the run only; without it the parser's own
    // functions remain.
    const bool biblioteca = DM_Geral && DM_Geral->FuncDLL_Abrir();
    // Closes the library on every way out, the early return and exceptions included. Declared
    // before the parser and the compiled expressions, it is destroyed after them, so the library
    // is still open while they go.
    struct TFechar {
        bool Aberta;
        ~TFechar()
        {
            if (Aberta)
                DM_Geral->FuncDLL_Fechar();
        }
    } fechar{biblioteca};

    TMathParser parser;
    if (biblioteca)
        RegistrarFuncoes(BibliotecaFuncoesAberta().get(), &parser, 1, QStringLiteral("C"), nullptr);
    // Registered by address: moving dados in the row loop changes what "tb" shows, with no new
    // registration.
    parser.RegisterUserDataSet(QStringLiteral("tb"), &dados);
    for (const TCampo &campo : dados.Campos())
        if (const std::optional<TValor> inicial = simples_ValorInicial(campo))
            parser.SetVar(QStringLiteral("tb") + campo.Nome, *inicial);

    // The lines are gathered and the file written whole at the end, with
    // the lines before a failing row.
    QByteArray saida;

    TResultadoRemessaSimples resultado;
    // A data set that is not open counts as having no rows, which gives an empty file.
    const int linhas = dados.Ativo() ? dados.Quantidade() : 0;
    // Each expression compiled once; one that does not compile fails the
    // first row.
    std::vector<std::unique_ptr<TCodigoRapido>> codigos;
    for (const TCampoRemessaSimples &campo : campos) {
        try {
            codigos.push_back(std::make_unique<TCodigoRapido>(parser, parser.Compile(campo.Expressao)));
        } catch (const EKoltErro &erro) {
            // Nothing is thrown for a bad expression: the file is replaced by an empty one and the
            // message comes back in Erro. Without rows Erro stays empty, so the result counts as
            // complete.
            if (linhas > 0)
                resultado.Erro = simples_Erro(1, campo, erro.Mensagem());
            GravarArquivoInteiro(arquivo, saida);
            return resultado;
        }
    }
    // The rows write nothing in the database, so they run without a unit
    // each; the first failing row ends the run with its message.
    TExecucaoLote lote(AliasPadrao, FProgresso);
    lote.ItensComUnidadesProprias(true);
    try {
        lote.Executar(
            linhas, QStringLiteral("Gerando o arquivo..."), [](int indice) { return QString::number(indice + 1); },
            [&](int indice) {
                dados.IrPara(indice);
                // Built apart and added to saida only when all its fields worked, so a failing row
                // leaves no partial line.
                QString linha;
                for (int i = 0; i < campos.size(); ++i) {
                    const TCampoRemessaSimples &campo = campos.at(i);
                    try {
                        linha += formataValor(simples_Texto(codigos.at(i)->Avaliar()), campo.TipoCampo, campo.Alinhamento,
                                              campo.Tamanho);
                    } catch (const EKoltErro &erro) {
                        // Wrapped again to add the record number, counted from 1, and the field;
                        // the outer catch puts this text in Erro.
                        throw EKoltErro(simples_Erro(indice + 1, campo, erro.Mensagem()));
                    }
                }
                // Windows-1252 takes one byte per character, so the widths counted in characters
                // hold in bytes too.
                saida += ParaWin1252(linha + QStringLiteral("\r\n"));
                ++resultado.Linhas;
            });
    } catch (const EKoltErro &erro) {
        resultado.Erro = erro.Mensagem();
    }
    // Outside the try: a failure to write the file goes to the caller as an exception, not into
    // Erro.
    GravarArquivoInteiro(arquivo, saida);
    return resultado;
}
