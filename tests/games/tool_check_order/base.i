LOCALIDADES,"Una sala."
NUMERO,1,0
MSJ9,"> "
