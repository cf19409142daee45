#pragma once

#include <QHash>
#include <QList>
#include <QString>

// The XML data packet of the in-memory tables the filter composer keeps and
// exchanges ("DATAPACKET": "METADATA" with its "FIELDS", then "ROWDATA"
// with one "ROW" per row whose attributes hold the values), in the form the
// suite's client data sets write, so that rows saved by the other modules'
// dialogs load here and ours load there.

// One column of a packet.
struct TCampoPacote
{
    enum class TTipo { Texto, Inteiro, Memo };

    QString Nome;
    TTipo Tipo = TTipo::Texto;
    int Largura = 0;              // texts only
    bool SomenteLeitura = false;
};

class TPacoteDados
{
public:
    QList<TCampoPacote> Campos;
    // One map per row, column name to value; a column missing from a row is
    // a null value.
    QList<QHash<QString, QString>> Linhas;

    QString Escrever() const;
    // Reads a packet. Any other content (the component's binary packet form
    // among them) throws EErroConversao with "Arquivo de filtro em formato
    // não suportado.".
    static TPacoteDados Ler(const QString &texto);
    static TPacoteDados LerArquivo(const QString &caminho);
    // Writes the packet to the file; throws EKoltErro when it cannot.
    void GravarArquivo(const QString &caminho) const;
};
